/*
 * Converts between anchors in a parent's rectangle and the object's local position, which is the
 * only position stored. parentRect supplies the frame, anchorReferenceOn finds the anchors' point
 * in it, and the anchored position is the local position minus that point. The On variants repeat
 * the sums for a parent of another size. Set anchors and pivot before the anchored position, as it
 * is converted with their current values.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

RectTransform::ParentRect RectTransform::parentRect() const {
    const SceneObject* parent = object().parent();
    if (parent) {
        // The parent's own rectangle wins over a canvas; a canvas has no pivot, so its centre
        // serves as one.
        if (auto rect = parent->getComponent<RectTransform>()) return {rect->size(), rect->pivot};
        if (auto canvas = parent->getComponentInParent<Canvas>()) return {canvas->referenceSize, {0.5f, 0.5f, 0}};
    }
    // A rectangle at the top of its tree lies on the whole reference screen, centred on it.
    return {{Canvas::kReferenceWidth, Canvas::kReferenceHeight, 0}, {0.5f, 0.5f, 0}};
}

Vec3 RectTransform::anchorReference() const {
    ParentRect p = parentRect();
    return anchorReferenceOn(p.size, p.pivot);
}

Vec3 RectTransform::anchorReferenceOn(Vec3 parentSize, Vec3 parentPivot) const {
    auto axis = [&](float pSize, float pPivot, float aMin, float aMax, float piv) {
        // Measured from the parent's pivot. With a parent 1280 wide and pivot 0.5, anchors both at
        // 1 give -640 + 1280 = 640, the right edge.
        return -pPivot * pSize + (aMin + (aMax - aMin) * piv) * pSize;
    };
    return {axis(parentSize.x, parentPivot.x, anchorMin.x, anchorMax.x, pivot.x),
            axis(parentSize.y, parentPivot.y, anchorMin.y, anchorMax.y, pivot.y), 0};
}

Vec3 RectTransform::pivotPositionOn(Vec3 parentSize, Vec3 parentPivot) const {
    // An object 20 left of the right edge sits at 620 on a 1280 wide parent and at 800 - 20 = 780
    // on a 1600 wide one.
    return anchorReferenceOn(parentSize, parentPivot) + anchoredPosition();
}

Vec3 RectTransform::anchoredPosition() const {
    Vec3 local = object().localPosition();
    Vec3 ref = anchorReference();
    return {local.x - ref.x, local.y - ref.y, 0};
}

void RectTransform::setAnchoredPosition(Vec3 position) {
    Vec3 ref = anchorReference();
    Vec3 local = object().localPosition();
    object().setLocalPosition({ref.x + position.x, ref.y + position.y, local.z});
}

Vec3 RectTransform::size() const {
    Vec3 span = anchorMax - anchorMin;
    // Unstretched rectangles need no parent, which ends the climb that parentRect and size
    // otherwise make up the tree.
    if (span.x == 0 && span.y == 0) return {sizeDelta.x, sizeDelta.y, 0};
    return sizeOn(parentRect().size);
}

Vec3 RectTransform::sizeOn(Vec3 parentSize) const {
    Vec3 span = anchorMax - anchorMin;
    // Anchors 0 to 1 on a 1280 wide parent with a sizeDelta of -40 give 1240.
    return {sizeDelta.x + span.x * parentSize.x, sizeDelta.y + span.y * parentSize.y, 0};
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    Vec3 s = size();
    float left = -pivot.x * s.x;
    float bottom = -pivot.y * s.y;
    float right = left + s.x;
    float top = bottom + s.y;
    const SceneObject& o = object();
    return {o.transformPoint({left, bottom, 0}), o.transformPoint({left, top, 0}), o.transformPoint({right, top, 0}),
            o.transformPoint({right, bottom, 0})};
}

std::vector<Vec3> RectTransform::worldCornerList() const {
    auto c = worldCorners();
    return {c.begin(), c.end()};
}

REGISTER_CLASS(RectTransform, Component) {
    c.field("anchorMin", &RectTransform::anchorMin);
    c.field("anchorMax", &RectTransform::anchorMax);
    c.field("pivot", &RectTransform::pivot);
    c.field("sizeDelta", &RectTransform::sizeDelta);
    c.property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    c.handler("width", &RectTransform::width);
    c.handler("height", &RectTransform::height);
    c.handler("worldCorners", &RectTransform::worldCornerList);
}
