#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KuiRig.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGraphic.h"

namespace {

using kuitest::Everything;
using kuitest::Fields;
using kuitest::KuiRig;
using kuitest::With;

void VisibleGraphics(platform::SceneObject& o, std::vector<const platform::UIGraphic*>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        auto* g = dynamic_cast<const platform::UIGraphic*>(&o.ComponentAt(i));
        if (g && g->Enabled() && g->DrawColor().a > 0.01f) out.push_back(g);
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        VisibleGraphics(o.Child(i), out);
}

// A tall phone with a notch: the lobby's HUD (coins, pause button, progress bar, level label)
// settles below the 44 pixels the notch covers; without the safe area the coins and the pause
// button sat in that band.
TEST(KUISafeArea, TheLobbyKeepsOutOfATopInset) {
    const struct {
        const char* what;
        Fields fields;
    } cases[] = {
        {"rounded bar", Everything()},
        {"dotted bar", With(Everything(), {{"ProgressBar_type", "DOTTED"}})},
        {"squared bar, pink pause",
         With(Everything(), {{"ProgressBar_type", "SQUARED"}, {"pauseColor", "PINK"}})},
    };
    constexpr int kW = 540, kH = 1170, kInset = 44;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KuiRig rig(c.fields);
        ASSERT_TRUE(rig.loaded);
        rig.world.GetEngine().SetScreenSize(kW, kH);
        rig.world.GetEngine().SetSafeAreaInsets(kInset, 0, 0, 0);
        rig.Kit().ShowLobby();
        rig.Kit().ShowLevelLabel();
        rig.world.StepSeconds(1.5);
        std::vector<const platform::UIGraphic*> shown;
        VisibleGraphics(*rig.Root(), shown);
        // Coins frame, coin and count; pause button and icon; bar; label: at least these.
        ASSERT_GE(shown.size(), 8u);
        int inTopBar = 0;
        for (const platform::UIGraphic* g : shown) {
            const auto* rt = g->Owner().GetComponent<platform::RectTransform>();
            ASSERT_NE(rt, nullptr) << g->Owner().Name();
            const platform::Rect r = rt->ScreenRect();
            // The tutorial's dimming of the whole screen is no HUD element: it belongs under
            // the notch too.
            if (r.width >= float(kW) && r.height >= float(kH)) continue;
            EXPECT_LE(r.yMax(), float(kH - kInset) + 0.5f)
                << g->Owner().Name() << " reaches " << kH - r.yMax() << " px from the top";
            if (r.yMax() > float(kH) * 0.8f) ++inTopBar;
        }
        // The level label is one of them: in the top bar now, off the road.
        const platform::SceneObject* level = KuiRig::Find(*rig.Root(), "Level");
        ASSERT_NE(level, nullptr);
        EXPECT_GT(level->GetComponent<platform::RectTransform>()->ScreenRect().yMin(),
                  float(kH) * 0.8f);
        EXPECT_GE(inTopBar, 7);
    }
}

}  // namespace
