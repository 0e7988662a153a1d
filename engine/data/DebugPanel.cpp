/*
 * Gathers options from the attached containers into one sorted list and looks up or presses them
 * by name. Options rebuilds that list on each call, and the other queries walk its result, so they
 * share one order. The panel subscribes to each attached container's changed event and passes it
 * on as optionsChanged. Its own container is attached by Initialize, so until then adding an
 * option there does not raise the panel's event.
 */
#include "engine/data/DebugPanel.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

DebugPanel::~DebugPanel() {
    // Containers are shared and can outlive the panel, and the subscribed callbacks capture this,
    // so they must be removed here.
    for (auto& a : _containers) a.Container->changed.Remove(a.Token);
}

void DebugPanel::Initialize() {
    if (_initialized) return;
    _initialized = true;
    AddContainer(_own);
}

bool DebugPanel::AddContainer(std::shared_ptr<OptionContainer> container) {
    if (!container) return false;
    for (auto& a : _containers)
        if (a.Container == container) return false;
    // Subscribes before the pointer is moved into the list, and keeps the token because
    // RemoveContainer and the destructor need it to unsubscribe.
    EventToken token = container->changed.Add([this] { optionsChanged.Raise(); });
    _containers.push_back({std::move(container), token});
    optionsChanged.Raise();
    return true;
}

bool DebugPanel::RemoveContainer(const std::shared_ptr<OptionContainer>& container) {
    auto it = std::find_if(_containers.begin(), _containers.end(),
                           [&](const Attached& a) { return a.Container == container; });
    if (it == _containers.end()) return false;
    it->Container->changed.Remove(it->Token);
    _containers.erase(it);
    optionsChanged.Raise();
    return true;
}

std::vector<std::shared_ptr<DebugOption>> DebugPanel::Options() const {
    std::vector<OptionContainer::Entry> all;
    bool ownAttached = false;
    for (auto& a : _containers) {
        ownAttached = ownAttached || a.Container == _own;
        all.insert(all.end(), a.Container->Entries().begin(), a.Container->Entries().end());
    }
    // Options added straight to the panel count before Initialize too.
    if (!ownAttached) all.insert(all.end(), _own->Entries().begin(), _own->Entries().end());
    std::sort(all.begin(), all.end(), [](const OptionContainer::Entry& x, const OptionContainer::Entry& y) {
        const DebugOption& a = *x.Option;
        const DebugOption& b = *y.Option;
        // Category decides first, so priority 9 in "Audio" still comes before priority 0 in
        // "Video". Sequence settles ties because std::sort does not keep equal elements in order.
        if (a.Category() != b.Category()) return a.Category() < b.Category();
        if (a.SortPriority() != b.SortPriority()) return a.SortPriority() < b.SortPriority();
        return x.Sequence < y.Sequence;
    });
    std::vector<std::shared_ptr<DebugOption>> out;
    out.reserve(all.size());
    for (auto& e : all) out.push_back(e.Option);
    return out;
}

std::vector<std::shared_ptr<DebugOption>> DebugPanel::OptionsIn(std::string_view category) const {
    std::vector<std::shared_ptr<DebugOption>> out;
    for (auto& o : Options())
        if (o->Category() == category) out.push_back(o);
    return out;
}

std::vector<std::string> DebugPanel::Categories() const {
    std::vector<std::string> out;
    // Comparing with the last name alone is enough to skip duplicates, since the sorted list keeps
    // a category's options together.
    for (auto& o : Options())
        if (out.empty() || out.back() != o->Category()) out.push_back(o->Category());
    return out;
}

std::shared_ptr<DebugOption> DebugPanel::Find(std::string_view name) const {
    for (auto& o : Options())
        if (o->Name() == name) return o;
    return nullptr;
}

bool DebugPanel::Press(std::string_view name) {
    // Options of other kinds with the same name are passed over, so a button can be pressed even
    // where Find would return something else. The loop runs on a copied list, which keeps the
    // option alive if its action removes it from the panel.
    for (auto& o : Options())
        if (o->Name() == name && o->Kind() == DebugOptionKind::Button) return o->Press();
    Log::Error("DebugPanel: no button named '" + std::string(name) + "'");
    return false;
}

}  // namespace Engine
