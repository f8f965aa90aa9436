/*
 * Builds the confirm dialog and the toasts, and closes both. A dialog's two buttons lead to one
 * answering method, which shuts the dialog and then passes the choice on. Toasts stack in a column
 * held in a static reference, and each carries a component that ages it, sets its opacity and
 * finally removes it. Both hide an object before destroying it, so that it is gone from view, and
 * from the count of toasts, at once.
 */
#include "scenes/kit/Dialogs.h"

#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "scenes/kit/Buttons.h"
#include "scenes/kit/Window.h"

namespace ostras::kit {

void Confirmation::Answer(bool confirmed) {
    // The first answer wins. The flag is set before the event is raised, so a handler that answers
    // again changes nothing.
    if (_answered) return;
    _answered = true;
    Owner().SetActive(false);
    Destroy(Owner());
    // Raised last, so handlers find the dialog already hidden and may open another. This needs
    // Destroy to leave the component alive until the call returns.
    OnAnswer.Raise(confirmed);
}

Ref<Confirmation> Confirm(const ConfirmText& text) {
    Ref<ostras::Button> cancel, confirm;
    Widget confirmButton = text.danger ? DangerButton(confirm, text.confirm) : PrimaryButton(confirm, text.confirm);
    Ref<Object> root;
    PopupOf(root, theme::LAYER_DIALOG, theme::DIALOG_WIDTH,
            {Label(text.title, theme::POPUP_TITLE).Named("Title"), Paragraph(text.message, theme::BODY),
             Row(Spacer(), SecondaryButton(cancel, text.cancel).BindKey(Key::Escape).Sound(UISoundType::Cancel),
                 confirmButton.BindKey(Key::Enter))});
    root->name = "Confirm";
    auto& dialog = root->Add<Confirmation>();
    dialog.confirmButton = confirm;
    dialog.cancelButton = cancel;
    confirm->OnClick.Subscribe(&dialog, [answer = &dialog] { answer->Answer(true); });
    cancel->OnClick.Subscribe(&dialog, [answer = &dialog] { answer->Answer(false); });
    return dialog;
}

namespace {

/// The column that toasts stack in: one per scene, made with the first toast.
Object& ToastColumn() {
    // The reference outlives a scene, so a column that is gone or doomed is replaced by a new one.
    static Ref<Object> column;
    if (column && !column->IsDoomed()) return *column;
    Ref<Object> root;
    Widget stack = Column().Named("Toasts").Fit({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 12 * theme::GRID});
    stack.Get().Add<OpacityGroup>().blocksTouches = false;
    column = stack.Get();
    Layer(root, theme::LAYER_TOAST, stack).Named("Toast layer");
    return *column;
}

double Lifetime() {
    return theme::TOAST_FADE_IN + theme::TOAST_STAY + theme::TOAST_FADE_OUT;
}

} // namespace

void ToastFade::Update() {
    age += Time::RealDelta();
    // Seconds into the fade-out, negative before it. At age 2.3, out is 0.15 and opacity 1 - 0.15
    // / 0.3 = 0.5; the toast ends at 2.45.
    const double out = age - theme::TOAST_FADE_IN - theme::TOAST_STAY;
    float opacity = 1.0f;
    if (age < theme::TOAST_FADE_IN) opacity = static_cast<float>(age / theme::TOAST_FADE_IN);
    if (out > 0.0) opacity = 1.0f - static_cast<float>(out / theme::TOAST_FADE_OUT);
    if (auto* group = Owner().Get<OpacityGroup>()) group->opacity = Clamp01(opacity);
    if (age >= Lifetime()) {
        Owner().SetActive(false);
        Destroy(Owner());
    }
}

void Toast(std::string_view text, Color accent, std::string_view icon) {
    Object& column = ToastColumn();
    // The oldest gives way.
    int shown = 0;
    for (int i = 0; i < column.ChildCount(); ++i) shown += column.Child(i).ActiveSelf() ? 1 : 0;
    // Stops one below the limit to leave room for the new toast: with 5 showing, one goes.
    // Children stand in the order they were added, so the first active one is the oldest.
    for (int i = 0; i < column.ChildCount() && shown >= theme::TOAST_MOST; ++i) {
        Object& oldest = column.Child(i);
        if (!oldest.ActiveSelf()) continue;
        oldest.SetActive(false);
        Destroy(oldest);
        --shown;
    }
    Widget toast = Row(Icon(icon, theme::ICON, accent), Label(text, theme::BODY).Grow())
                       .Named("Toast")
                       .Size({theme::TOAST_WIDTH, theme::CONTROL_HEIGHT})
                       .Gap(theme::CARD_PADDING)
                       .Pad({theme::GAP_WIDE, 0.0f, theme::GAP_WIDE, 0.0f});
    auto& face = toast.Get().Add<Image>();
    face.color = theme::WINDOW_TOP;
    face.radius = theme::CONTROL_RADIUS;
    face.borderWidth = theme::BORDER;
    face.borderColor = accent.WithAlpha(0.6f);
    face.touchable = false;
    // Starts clear, so that it cannot show at full strength before its first update.
    toast.Get().Add<OpacityGroup>().opacity = 0.0f;
    toast.Get().Add<ToastFade>();
    AddTo(column, toast);
}

} // namespace ostras::kit
