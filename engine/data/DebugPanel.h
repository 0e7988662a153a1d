#pragma once
// The in-app debug options panel as a model: categories of options and buttons that tests read
// and press. Options list sorted by category name, then sort priority (lower first), then the
// order they were added. One panel per world (World::Service<DebugPanel>(); Instance() uses the
// current world).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/OptionContainer.h"

namespace Engine {

class DebugPanel final : public WorldService {
public:
    explicit DebugPanel(World&) {}
    ~DebugPanel() override;

    // Throws std::logic_error when there is no world.
    static DebugPanel& Instance() { return World::Get().Service<DebugPanel>(); }

    // The panel is up.
    void Initialize();
    bool IsInitialized() const { return _initialized; }

    // Into the panel's own container.
    void AddOption(std::shared_ptr<DebugOption> option) { _own->Add(std::move(option)); }
    bool RemoveOption(std::string_view name) { return _own->Remove(name); }

    // False when null or already on the panel.
    bool AddContainer(std::shared_ptr<OptionContainer> container);
    bool RemoveContainer(const std::shared_ptr<OptionContainer>& container);

    std::vector<std::shared_ptr<DebugOption>> Options() const;
    std::vector<std::shared_ptr<DebugOption>> OptionsIn(std::string_view category) const;
    std::vector<std::string> Categories() const;
    // The first option of that name in panel order; null when none.
    std::shared_ptr<DebugOption> Find(std::string_view name) const;
    // Presses the button of that name; false (and an error log) when there is none.
    bool Press(std::string_view name);

    // Raised when options or containers come or go.
    Event<> optionsChanged;

private:
    struct Attached {
        std::shared_ptr<OptionContainer> Container;
        EventToken Token;
    };
    std::shared_ptr<OptionContainer> _own = std::make_shared<OptionContainer>();
    std::vector<Attached> _containers;
    bool _initialized = false;
};

}  // namespace Engine
