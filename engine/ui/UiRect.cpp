#include "engine/ui/UiRect.h"

namespace engine {

void UiRect::SetAnchoredBox(glm::vec2 anchor, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
}

void UiRect::SetStretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-2 * inset, -2 * inset};
}

glm::vec2 UiRect::GetPivotPosition(const LocalRect& parent, glm::vec2 offset) const {
  const glm::vec2 parentSize = parent.GetSize();
  const glm::vec2 anchorLow = parent.min + anchorMin * parentSize;
  const glm::vec2 anchorHigh = parent.min + anchorMax * parentSize;
  // With stretched anchors the pivot sits at the same fraction between them as within the element,
  // so a zero offset keeps the element centred on its anchor span.
  return anchorLow + (anchorHigh - anchorLow) * pivot + offset;
}

LocalRect UiRect::GetRect(const LocalRect& parent) const {
  const glm::vec2 size = (anchorMax - anchorMin) * parent.GetSize() + sizeDelta;
  return {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
}

const UiRect& UiRect::Default() {
  static const UiRect stretch = [] {
    UiRect r;
    r.SetStretch();
    return r;
  }();
  return stretch;
}

}  // namespace engine
