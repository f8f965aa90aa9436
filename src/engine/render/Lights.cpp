/*
 * Lists lights, point lights and environments in a registry per type from OnEnable to OnDisable,
 * which is where Main and Current find the latest one and PointLight::Enabled finds its whole
 * list.
 */
#include "engine/render/Lights.h"

#include "engine/render/Environment.h"
#include "engine/render/Registry.h"

namespace ostras {

void Light::OnEnable() {
    Registry<Light>::Add(*this);
}

void Light::OnDisable() {
    Registry<Light>::Remove(*this);
}

Light* Light::Main() {
    return Registry<Light>::Latest();
}

void PointLight::OnEnable() {
    Registry<PointLight>::Add(*this);
}

void PointLight::OnDisable() {
    Registry<PointLight>::Remove(*this);
}

const std::vector<Ref<PointLight>>& PointLight::Enabled() {
    return Registry<PointLight>::All();
}

void Environment::OnEnable() {
    Registry<Environment>::Add(*this);
}

void Environment::OnDisable() {
    Registry<Environment>::Remove(*this);
}

const Environment* Environment::Current() {
    return Registry<Environment>::Latest();
}

} // namespace ostras
