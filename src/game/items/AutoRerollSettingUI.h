#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/items/OptionReroll.h"
#include "rules/items/OptionTypes.h"

/// The auto reroll of one slot, in three steps: the stop filters (attributes of the slot and tiers), the number of
/// rolls with their price, and the run, which asks the server for batches of at most 50 rolls and plays each answer
/// back a roll every tenth of a second until the rolls are done, a roll meets the filters, the stones run out or the
/// player stops it at the end of a batch. The run keeps the slot and preset it started on, whatever the player opens
/// meanwhile, and saves when it ends. The component sits on an object that stays active, with its windows under it.
namespace ostras {

class Button;
class EquipOptionSystem;
class Image;
class InputField;
class Object;
class Text;
class Toggle;

class AutoRerollSettingUI : public Component {
public:
    using RerollBatchRequest = ostras::RerollBatchRequest;
    using RerollBatchResponse = ostras::RerollBatchResponse;
    using ReplyCallback = std::function<void(std::optional<RerollBatchResponse>)>;
    /// Builds one attribute toggle under its parent, labelled, and hands it back.
    using ToggleTemplate = std::function<Ref<Toggle>(Object& parent, const std::string& label)>;

    static constexpr int SERVER_BATCH = OPTION_REROLL_BATCH;
    /// The tiers a run can stop at, in the order of `tierToggles`: C to SSS (D is never chosen).
    static const std::array<OptionTier, 6>& SelectableTiers();
    /// The path of every reroll, single or batch.
    static constexpr const char* REROLL_PATH = "/equipment/reroll";
    /// Playback of a batch, a roll per this many real seconds.
    static constexpr double PLAYBACK_STEP = 0.1;

    static inline Ref<AutoRerollSettingUI> Instance;

    Ref<Object> settingPanel;
    Ref<Object> countPanel;
    Ref<Object> progressPanel;
    Ref<Button> closeSettingButton;
    Ref<Object> attrToggleParent;
    ToggleTemplate attrToggleTemplate;
    std::array<Ref<Toggle>, 6> tierToggles;
    Ref<Button> nextToCountButton;
    Ref<Button> closeCountButton;
    Ref<Text> descriptionText;
    Ref<Image> costIcon;
    Ref<Text> costText;
    Ref<InputField> countInput;
    Ref<Button> minButton;
    Ref<Button> maxButton;
    Ref<Button> cancelButton;
    Ref<Button> startButton;
    Ref<Text> progressText;
    Ref<Button> stopButton;
    Ref<Text> stopNoteText;
    Ref<Button> closeProgressButton;

    void Open(int slot);
    /// Hides the filters only.
    void Close();
    bool IsRunning() const { return _running; }
    int RollCount() const { return _rollCount; }
    int CurrentSlot() const { return _currentSlot; }

    void SetCount(int count);
    void SetMaxCount();
    void RefreshCost();
    void StartAutoReroll();
    void RequestStop();

    /// Sends one batch of a slot of a preset with the chosen filters; the callback hears the reply, or none, once.
    /// A reply is heard while its settlement applies it, so that the upload that follows carries what it spent.
    static Routine RequestBatch(int slot, int preset, std::vector<OptionAttribute> attrs, std::vector<OptionTier> tiers,
                                int rolls, ReplyCallback callback);
    /// Sends one roll of a slot of a preset; the callback hears the reply, or none, once, as RequestBatch's does.
    static Routine RequestSingleReroll(int slot, int preset, ReplyCallback callback);

    /// The chosen values' numbers, in the order they were chosen in; empty for none.
    template <class Enum>
    static std::vector<int32_t> ToIntArray(const std::optional<std::vector<Enum>>& set) {
        std::vector<int32_t> numbers;
        if (set)
            for (Enum value : *set) numbers.push_back(static_cast<int32_t>(value));
        return numbers;
    }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void EnsureInit();
    void BuildAttrToggles();
    void UpdateStopNote();
    void OpenCountStep();
    void OnCountEdited(const std::string& text);

    static Routine RunRoutine(Ref<AutoRerollSettingUI> panel, int slot, int preset, int rollCount,
                              std::vector<OptionAttribute> attrs, std::vector<OptionTier> tiers);
    /// "[AutoReroll] " or "[Reroll] " names the sender in its warnings.
    static Routine SendRoutine(RerollBatchRequest request, bool batch, ReplyCallback callback);
    void ShowProgress(const std::string& text);

    int _currentSlot = 0;
    std::vector<Ref<Toggle>> _attrToggles;
    std::vector<OptionAttribute> _availableAttrs;
    int _rollCount = 1;
    bool _stopRequested = false;
    bool _initialized = false;
    bool _running = false;
};

} // namespace ostras
