/*
 * Loads a small HUD written as scene text and checks that UI components come out with the right
 * fields, object references and computed values. The good scene goes through the shared loader,
 * which builds, places and activates the objects, so layout and selection can be read straight
 * afterwards. The bad scenes call the builder directly, because there a refused load is the
 * expected result.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene_file.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/canvas_group.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/ratio_fitter.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/slider.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "tests/platform/core/ui_test_scene.h"

namespace fw {
namespace {

// Order matters in this text. The EventSystem names Canvas/Play before that object appears, and
// the button refers to its siblings by path, so references must resolve across the whole scene.
// The slider's value also comes before its maximum.
const char* const kHud = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem",
      "fields": {"firstSelectedGameObject": {"ref": "Canvas/Play"}}}]},
  {"name": "Canvas", "components": [
      {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 2}},
      {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                          "referenceResolution": [640, 360]}},
      {"type": "RectTransform"},
      {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": true}}],
   "children": [
      {"name": "Score", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
              "pivot": [0, 1], "anchoredPosition": [10, -10], "sizeDelta": [200, 30]}},
          {"type": "Text", "fields": {"text": "120", "fontSize": 24, "alignment": "MiddleRight",
              "fontStyle": "Bold", "color": "#FFCC00"}}]},
      {"name": "Bar", "components": [
          {"type": "Slider", "fields": {"value": 50, "maxValue": 100, "wholeNumbers": true}},
          {"type": "Scrollbar", "fields": {"numberOfSteps": 3, "value": 0.4}}]},
      {"name": "Gif", "components": [
          {"type": "RectTransform"},
          {"type": "RawImage", "fields": {"texture": "splash", "uvRect": {"width": 0.5}}},
          {"type": "AspectRatioFitter", "fields": {"aspectMode": "FitInParent",
                                                   "aspectRatio": 1}}]},
      {"name": "Play", "components": [
          {"type": "RectTransform"},
          {"type": "Image", "fields": {"sprite": "play", "type": "Filled",
              "fillMethod": "Radial360", "fillAmount": 0.25, "raycastTarget": false}},
          {"type": "Button", "fields": {"pressedColor": [0.5, 0.5, 0.5, 1], "onClick": [
              {"target": {"ref": "Canvas/Bar"}, "component": "Slider", "op": "setValue",
               "arg": 80},
              {"target": {"ref": "Canvas/Gif"}, "op": "apply"}]}}]}]}]})";

class UiSceneTest : public ::testing::Test {
  protected:
    World world;
    std::vector<GameObject*> load(const std::string& text) {
        return test::loadSceneText(world, text);
    }
};

TEST_F(UiSceneTest, UiKindsLoadWithTheirFieldsAndReferences) {
    auto roots = load(kHud);
    // Stops the test before roots[1] is read, since a failed load returns an empty list. Roots
    // keep the order of the text, so the canvas is the second.
    ASSERT_EQ(roots.size(), 2u);
    GameObject& canvas = *roots[1];
    EXPECT_EQ(canvas.getComponent<Canvas>()->sortingOrder, 2);
    EXPECT_FLOAT_EQ(canvas.getComponent<Canvas>()->scaleFactor(), 2);

    GameObject* score = canvas.find("Score");
    ASSERT_NE(score, nullptr);
    auto* text = score->getComponent<Text>();
    EXPECT_EQ(text->alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(text->fontStyle, FontStyle::Bold);
    // The colour gives no alpha of its own, so the 0.5 comes from the CanvasGroup on the parent.
    EXPECT_FLOAT_EQ(text->effectiveAlpha(), 0.5f);
    Rect r = score->getComponent<RectTransform>()->rect();
    // The scale is 2, so the offset of 10 becomes 20 and the size becomes 400 x 60. Hanging from
    // the top edge, y = 720 - 20 - 60 = 640.
    EXPECT_EQ(r, (Rect{20, 640, 400, 60}));
    // A reference to a text element displays as its text.
    EXPECT_EQ(toDisplay(Value(ComponentValue{text->id()})), "120");

    // The value was written before its range and still reads 50.
    auto* slider = canvas.find("Bar")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 50);
    // Three steps allow 0, 0.5 and 1, so the 0.4 in the text snaps to 0.5.
    EXPECT_FLOAT_EQ(canvas.find("Bar")->getComponent<Scrollbar>()->value(), 0.5f);

    GameObject* gif = canvas.find("Gif");
    EXPECT_EQ(gif->getComponent<RawImage>()->textureName, "splash");
    // The text sets the width alone; the other three parts keep their defaults of 0, 0 and 1.
    EXPECT_EQ(gif->getComponent<RawImage>()->uvRect, (Rect{0, 0, 0.5f, 1}));
    // The fitter has already made the element square: 720 is the largest side that fits, and (1280
    // - 720) / 2 = 280.
    EXPECT_EQ(gif->getComponent<RectTransform>()->rect(), (Rect{280, 0, 720, 720}));

    GameObject* play = canvas.find("Play");
    auto* image = play->getComponent<Image>();
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject.get(), play);

    auto* button = play->getComponent<Button>();
    ASSERT_EQ(button->onClick.size(), 2u);
    EXPECT_EQ(button->onClick[1].target.get(), gif);
    // The click is made directly on the component, so the image's raycastTarget of false plays no
    // part. The first onClick entry then moves the slider from 50 to 80.
    EXPECT_TRUE(button->click());
    EXPECT_FLOAT_EQ(slider->value(), 80);
}

TEST_F(UiSceneTest, BadUiFieldsFailTheLoad) {
    // In order: a name that is no alignment, a number that is no render mode, an unknown key
    // inside a rectangle, and a click target that carries no component to receive the operation.
    const char* cases[] = {
        R"({"components": [{"type": "Text", "fields": {"alignment": "Centre"}}]})",
        R"({"components": [{"type": "Canvas", "fields": {"renderMode": 7}}]})",
        R"({"components": [{"type": "RawImage", "fields": {"uvRect": {"w": 1}}}]})",
        R"({"objects": [{"name": "T"}, {"components": [{"type": "Button", "fields":
            {"onClick": [{"target": {"ref": "T"}, "op": "click"}]}}]}]})",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        BuiltObjects built;
        std::string error;
        // The shared loader would record a test failure for text that does not build, so the
        // builder is called here without it.
        EXPECT_FALSE(buildSceneText(world, c, "bad", built, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace fw
