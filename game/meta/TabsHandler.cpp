/*
 * Keeps one current page Id and makes the pages and buttons agree with it. Start subscribes to the
 * buttons and calls SetTab directly, since a tap on the tab already current is ignored. A length
 * mismatch between the lists is logged but does not stop the set-up.
 */
#include "game/meta/TabsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "game/meta/TabButton.h"
#include "game/ui/PageArea.h"

namespace game {

ENGINE_DEFINE_TYPE(TabsHandler)

void TabsHandler::DeclareFields(engine::FieldList<TabsHandler>& f) {
    f("tabButtons", &TabsHandler::tabButtons)("tabAreas", &TabsHandler::tabAreas);
}

void TabsHandler::Start() {
    if (tabButtons.size() != tabAreas.size()) {
        engine::Log::Error("TabsHandler on \"{}\": {} tab buttons for {} pages; the lists go in pairs",
                           gameObject().Name(), tabButtons.size(), tabAreas.size());
    }
    for (const auto& button : tabButtons) {
        if (TabButton* b = button.Get()) b->OnClick.Add(this, &TabsHandler::TabButton_OnClick);
    }
    SetTab(0);
}

void TabsHandler::SetTab(int32_t newTabNumber) {
    currentTabNumber = newTabNumber;
    for (const auto& area : tabAreas) {
        if (PageArea* page = area.Get()) page->gameObject().SetActive(page->Id == currentTabNumber);
    }
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        TabButton* button = tabButtons[i].Get();
        // Buttons are matched by index, not by their own Id. With three buttons and two pages,
        // index 2 has no page, so that button stays unselected.
        const PageArea* page = i < tabAreas.size() ? tabAreas[i].Get() : nullptr;
        if (button) button->Select(page && page->Id == currentTabNumber);
    }
}

void TabsHandler::TabButton_OnClick(TabButton& button) {
    if (button.Id != currentTabNumber) SetTab(button.Id);
}

}  // namespace game
