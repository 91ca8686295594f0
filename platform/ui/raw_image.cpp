#include "platform/ui/raw_image.h"

#include "platform/assets/registry.h"

namespace engine {

namespace {
// This file's own wrapper, so reading [x, y, w, h] here cannot clash with another file.
struct UvRectValue {
  Rect rect;
};
}  // namespace

template <>
struct FieldValue<UvRectValue> {
  static void check(const nlohmann::json& j, FieldCheck&) { detail::floats(j, 4); }
  static UvRectValue read(const nlohmann::json& j, FieldBind&) {
    return {{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}};
  }
};

namespace {
const auto reg = registerType<RawImage>("RawImage")
                     .field<const Sprite*>("texture", &RawImage::setTexture)
                     .field<Color>("color", &RawImage::setColor)
                     .field<UvRectValue>("uvRect", [](RawImage& r, UvRectValue v) { r.setUvRect(v.rect); });
}

}  // namespace engine
