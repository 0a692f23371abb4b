#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class PageArea;
class TabButton;

// The shop window's tab switcher: one page shown at a time, chosen by its Id. tabButtons and tabAreas are
// parallel lists; the button at index i is highlighted while the page at index i is shown, whatever the
// button's own Id says.
class TabsHandler : public engine::Component {
    ENGINE_TYPE(TabsHandler, engine::Component)

public:
    std::vector<engine::Ref<game::TabButton>> tabButtons;
    std::vector<engine::Ref<game::PageArea>> tabAreas;

    // The Id of the shown page.
    int32_t CurrentTabNumber() const { return currentTabNumber; }
    // Shows the pages with this Id, hides the others and highlights the buttons that go with them.
    void SetTab(int32_t newTabNumber);

    // Listens to every tab button and opens page 0.
    void Start() override;

    static void DeclareFields(engine::FieldList<TabsHandler>& f);

private:
    void TabButton_OnClick(game::TabButton& button);

    int32_t currentTabNumber = 0;
};

}  // namespace game
