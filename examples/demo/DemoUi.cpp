/*
 * Builds a complete demo screen in code: a canvas, an event system and a panel holding a caption,
 * a name field, a paged scroll view and two buttons. Small helpers each create a node, attach its
 * parts and return a pointer, so the caller can override the defaults just set. Layout comes first
 * and behaviour last, because the callbacks need the finished caption, scroll view and buttons.
 * The caption is the shared output: the play button and the name field both write to it, while the
 * other button moves the scroll view.
 */
#include "examples/demo/DemoUi.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace examples {

namespace {

using engine::Image;
using engine::Node;

// Each plain or TOP colour is the upper end of a gradient and its DEEP or BOTTOM partner the lower
// end. INK doubles as the text outline and as the dark text inside the light name field.
const glm::vec4 ORANGE{1.0f, 0.55f, 0.12f, 1.0f};
const glm::vec4 ORANGE_DEEP{0.88f, 0.33f, 0.05f, 1.0f};
const glm::vec4 TEAL{0.1f, 0.72f, 0.7f, 1.0f};
const glm::vec4 TEAL_DEEP{0.03f, 0.45f, 0.5f, 1.0f};
const glm::vec4 PANEL_TOP{0.16f, 0.2f, 0.36f, 0.96f};
const glm::vec4 PANEL_BOTTOM{0.09f, 0.11f, 0.22f, 0.96f};
const glm::vec4 INK{0.05f, 0.06f, 0.12f, 1.0f};

// The anchor is a fraction of the parent, with y growing upwards: {0.5, 1} is the middle of the
// top edge, so an offset of {0, -12} hangs the box 12 units below it.
Node* Element(engine::Scene& scene, Node* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 offset = {0, 0}) {
  Node* n = scene.CreateNode(name, parent);
  n->AddComponent<engine::UiRect>()->SetAnchoredBox(anchor, size);
  n->SetLocalPosition({offset.x, offset.y, 0});
  return n;
}

// The shadow size of 6 is only a default: the main panel raises it to 14 and the tiles lower it to
// 5 through the returned image.
engine::Image* Panel(Node* n, glm::vec4 top, glm::vec4 bottom, float radius) {
  auto* image = n->AddComponent<engine::Image>();
  image->color = top;
  image->gradient = true;
  image->gradientBottom = bottom;
  image->cornerRadius = radius;
  image->shadowSize = 6;
  return image;
}

// The text sits on a child node stretched over its parent, so it needs no size of its own and the
// parent stays free to carry an image. Callers that want other colours or no outline change the
// returned component.
engine::Text* Label(engine::Scene& scene, Node* parent, const std::string& text, float size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  Node* n = scene.CreateNode("Text", parent);
  n->AddComponent<engine::UiRect>()->SetStretch(6);
  auto* label = n->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = alignment;
  label->outlineWidth = 1.5f;
  label->outlineColor = INK;
  return label;
}

engine::Button* ButtonWithLabel(engine::Scene& scene, Node* parent, const std::string& name,
                                const std::string& text, glm::vec2 offset, glm::vec4 top, glm::vec4 bottom) {
  Node* n = Element(scene, parent, name, {0.5f, 0.5f}, {130, 54}, offset);
  Image* image = Panel(n, top, bottom, 18);
  image->outlineWidth = 2.5f;
  image->outlineColor = {1, 1, 1, 0.9f};
  Label(scene, n, text, 22);
  return n->AddComponent<engine::Button>();
}

}  // namespace

// Call it once per scene: nothing here looks for an existing canvas or event system, so a second
// call adds another of both.
void AddDemoUi(engine::Scene& scene) {
  Node* canvasNode = scene.CreateNode("Canvas");
  canvasNode->AddComponent<engine::Canvas>();
  scene.CreateNode("EventSystem")->AddComponent<engine::EventSystem>();

  Node* title = Element(scene, canvasNode, "Title", {0.5f, 1}, {360, 70}, {0, -12});
  Label(scene, title, "RIM RIVALS", 40)->color = ORANGE;

  Node* panel = Element(scene, canvasNode, "Panel", {0.5f, 0.5f}, {330, 480}, {0, -10});
  Image* panelImage = Panel(panel, PANEL_TOP, PANEL_BOTTOM, 24);
  panelImage->shadowSize = 14;
  panelImage->shadowOffset = {0, -8};
  panelImage->outlineWidth = 2;
  panelImage->outlineColor = {1, 1, 1, 0.18f};

  Node* caption = Element(scene, panel, "Caption", {0.5f, 1}, {310, 40}, {0, -12});
  // Kept in a variable because the callbacks at the end replace this text with their messages.
  engine::Text* status = Label(scene, caption, "Tap a button, type a name, swipe the pages", 16);
  status->wrap = true;

  // The name field: a light box, the text on the left, a caret that follows it.
  Node* field = Element(scene, panel, "NameInput", {0.5f, 1}, {250, 48}, {0, -82});
  // A plain image instead of Panel, since the field wants one flat colour without the gradient and
  // shadow.
  Image* fieldImage = field->AddComponent<Image>();
  fieldImage->color = {1, 1, 1, 0.95f};
  fieldImage->cornerRadius = 12;
  fieldImage->outlineWidth = 2;
  fieldImage->outlineColor = TEAL;
  field->AddComponent<engine::RectMask>();
  engine::Text* fieldText = Label(scene, field, "", 24, engine::TextAnchor::MiddleLeft);
  fieldText->color = INK;
  fieldText->outlineWidth = 0;
  // Without wrapping the name stays on one line, and the mask on the field cuts off whatever would
  // run past its edge.
  fieldText->wrap = false;
  engine::Text* hint = Label(scene, field, "Your name", 22, engine::TextAnchor::MiddleLeft);
  hint->color = {0.45f, 0.47f, 0.55f, 1};
  hint->outlineWidth = 0;
  // The caret is a child of the text node, so its position is measured in the text's own box,
  // starting at the left edge where the first letter goes.
  Node* caret = Element(scene, &fieldText->GetNode(), "Caret", {0, 0.5f}, {2.5f, 28});
  // A centred pivot puts the middle of the 2.5-unit bar, not one of its sides, on the caret
  // position.
  caret->GetComponent<engine::UiRect>()->pivot = {0.5f, 0.5f};
  caret->AddComponent<Image>()->color = INK;
  auto* input = field->AddComponent<engine::InputField>();
  input->characterLimit = 8;
  input->textComponent = fieldText;
  input->placeholder = &hint->GetNode();
  input->caret = caret;

  // Three pages of 300 units in a 300-unit viewport; the content clips at the viewport's edges.
  Node* view = Element(scene, panel, "Scroll View", {0.5f, 0.5f}, {300, 190}, {0, -10});
  Image* viewImage = view->AddComponent<Image>();
  viewImage->color = {0, 0, 0, 0.25f};
  viewImage->cornerRadius = 16;
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  Node* viewport = Element(scene, view, "Viewport", {0.5f, 0.5f}, {300, 190});
  // Replaces the fixed box that Element has just set, so the viewport follows the size of the
  // scroll view around it.
  viewport->GetComponent<engine::UiRect>()->SetStretch(0);
  viewport->AddComponent<engine::RectMask>();
  // The width has to stay the page count times the page width, 3 * 300 = 900. The travel is then
  // 900 - 300 = 600 units, which makes half of the normalised range exactly one page.
  Node* content = Element(scene, viewport, "Content", {0, 0.5f}, {900, 190});
  scroll->content = content;
  scroll->viewport = viewport;
  // The three arrays run in parallel and are indexed by page, so a new page needs an entry in
  // each, a higher loop bound and a wider content node.
  const char* names[] = {"COMMON", "RARE", "LEGENDARY"};
  const glm::vec4 tops[] = {TEAL, ORANGE, {1.0f, 0.85f, 0.3f, 1}};
  const glm::vec4 bottoms[] = {TEAL_DEEP, ORANGE_DEEP, {0.8f, 0.5f, 0.05f, 1}};
  for (int p = 0; p < 3; ++p) {
    Node* page = Element(scene, content, "Group" + std::to_string(p + 1), {0, 0.5f}, {300, 190},
                         {300.0f * float(p), 0});
    for (int i = 0; i < 3; ++i) {
      // Tile centres lie at -95, 0 and 95. With 84-unit tiles that leaves gaps of 11, and the row
      // takes 274 of the page's 300 units.
      Node* tile = Element(scene, page, "Item" + std::to_string(i + 1), {0.5f, 0.5f}, {84, 84},
                           {-95.0f + 95.0f * float(i), 14});
      Image* tileImage = Panel(tile, tops[p], bottoms[p], 14);
      tileImage->shadowSize = 5;
      // Numbers run on across the pages: the last tile of the second page has p = 1 and i = 2,
      // giving 6.
      Label(scene, tile, std::to_string(p * 3 + i + 1), 34);
    }
    Node* name = Element(scene, page, "Name", {0.5f, 0}, {300, 40}, {0, 8});
    Label(scene, name, names[p], 22);
  }

  engine::Button* play =
      ButtonWithLabel(scene, panel, "PlayButton", "PLAY", {-75, -185}, ORANGE, ORANGE_DEEP);
  engine::Button* other = ButtonWithLabel(scene, panel, "PagesButton", "NEXT", {75, -185}, TEAL, TEAL_DEEP);

  // Sound is optional: without an audio device the button gets no source, and its callback finds
  // none and only changes the caption.
  if (auto* device = engine::Engine::Get().GetService<engine::AudioDevice>()) {
    auto* source = play->GetNode().AddComponent<engine::AudioSource>(*device);
    source->SetClip(engine::AudioClip::Tone(660.0f, 0.15f));
    source->SetVolume(0.6f);
  }
  // The callbacks hold Refs and test them on each call, because they are stored in components and
  // could run after the object they point to has been destroyed.
  engine::Ref<engine::Text> statusRef(status);
  engine::Ref<engine::Button> playRef(play);
  play->onClick = [statusRef, playRef] {
    if (engine::Button* b = playRef.Get()) {
      if (auto* source = b->GetNode().GetComponent<engine::AudioSource>()) source->Play();
    }
    if (engine::Text* t = statusRef.Get()) t->text = "Play pressed";
  };
  engine::Ref<engine::ScrollRect> scrollRef(scroll);
  other->onClick = [scrollRef] {
    engine::ScrollRect* s = scrollRef.Get();
    if (!s) return;
    // Steps through the pages: 0, 0.5, 1 and round again.
    const float next = s->GetHorizontalNormalizedPosition() + 0.5f;
    // Speed left over from a swipe would carry the content away from the page chosen next, so it
    // is cleared first.
    s->SetVelocity({0, 0});
    // The slack above 1 keeps a rounding error from skipping the last page: 0.5 leads to 1, and 1
    // leads to 1.5, which wraps to 0.
    s->SetHorizontalNormalizedPosition(next > 1.01f ? 0.0f : next);
  };
  input->EditEnded().Subscribe([statusRef](const std::string& name) {
    if (engine::Text* t = statusRef.Get()) t->text = name.empty() ? "No name typed" : "Hello, " + name;
  });
}

}  // namespace examples
