#include "platform/backend/sdl/scene_drawer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/assets/media.h"
#include "platform/backend/sdl/particle_burst.h"
#include "platform/backend/sdl/visual_response.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "platform/storage/storage.h"

namespace engine {

namespace {

constexpr Color kMissingArt{1, 0, 1, 1};  // magenta: a file that would not load
constexpr float kGreyedOut = 0.45f;  // colour kept by a button that cannot be pressed
constexpr Color kBackground{0.10f, 0.12f, 0.14f, 1};
constexpr Color kSliderTrack{0.2f, 0.2f, 0.25f, 1};
constexpr Color kSliderFill{0.35f, 0.7f, 0.95f, 1};
// Strings churn (timers, counters); past this many we start the text cache afresh.
constexpr std::size_t kMaxTexts = 512;
constexpr Color kWhite{1, 1, 1, 1};

const Quad kFullUv{Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}};

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); }

Vec2 lerp2(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A point of a quad at fractions (u along bottom/top edges, v from bottom to top).
Vec2 bilinear(const Quad& q, float u, float v) {
  Vec2 bottom = lerp2(q[0], q[3], u), top = lerp2(q[1], q[2], u);
  return lerp2(bottom, top, v);
}

Quad subQuad(const Quad& q, float u0, float v0, float u1, float v1) {
  return {bilinear(q, u0, v0), bilinear(q, u0, v1), bilinear(q, u1, v1), bilinear(q, u1, v0)};
}

// Texture coordinates (SDL's, y down) for a window of the texture given bottom-left up.
Quad uvWindow(float x0, float y0, float x1, float y1) {
  return {Vec2{x0, 1 - y0}, Vec2{x0, 1 - y1}, Vec2{x1, 1 - y1}, Vec2{x1, 1 - y0}};
}

// A sprite, or (renderer null) one piece of a particle burst in its own colour.
struct FieldSprite {
  float depth;
  std::uint64_t order;
  Quad quad;
  const SpriteRenderer* renderer;
  Color colour;
  bool flat = false;  // lying on the ground, drawn under everything that stands
  float height = 0;   // of a flat one, in world units
};

// The ground goes first, lowest layer first, then whatever stands on it, back to front.
// Flat sprites at one height lie in one plane, so hierarchy order (later on top) settles
// them, not depth: otherwise a floor tile nearer the camera would cover a crack lying on the
// tile behind it, and a tile in front of a unit would cover the unit's feet.
bool drawnBefore(const FieldSprite& a, const FieldSprite& b) {
  if (a.flat != b.flat) return a.flat;
  if (a.flat) return a.height != b.height ? a.height < b.height : a.order < b.order;
  return a.depth > b.depth;
}

const ParticleEffect* liveEffect(const SceneObject& o) {
  auto* e = o.getComponent<ParticleEffect>();
  return e && e->enabled() ? e : nullptr;
}

// The burst takes the colour of the effect's own sprite (on it or a child); white without.
Color burstColour(const SceneObject& o) {
  if (auto* r = o.getComponent<SpriteRenderer>()) return r->color();
  for (const SceneObject* c : o.children())
    if (auto* r = c->getComponent<SpriteRenderer>()) return r->color();
  return kWhite;
}

// An effect's sprite is its burst's colour, not a picture of its own.
bool partOfEffect(const SceneObject& o) {
  return liveEffect(o) || (o.parent() && liveEffect(*o.parent()));
}

// A sprite lies on the floor when its face points up or down (turned 90 degrees about x,
// like the crack pieces), else it stands facing the camera.
bool liesFlat(const Transform& t) { return std::fabs(t.rotation().rotate({0, 0, 1}).y) > 0.95f; }

// The sprite's size in world units: the longer side is one unit unless the picture says
// otherwise by its proportions, times the object's scale.
Vec2 worldSize(const SpriteRenderer& r) {
  Vec2 size{1, 1};
  if (const Sprite* s = r.sprite(); s && s->width > 0 && s->height > 0) {
    if (s->width >= s->height)
      size.y = static_cast<float>(s->height) / s->width;
    else
      size.x = static_cast<float>(s->width) / s->height;
  }
  Vec3 scale = r.transform().lossyScale();
  return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {}

SceneDrawer::~SceneDrawer() { clearCaches(); }

void SceneDrawer::clearCaches() {
  for (auto& [file, tex] : textures_)
    if (tex) SDL_DestroyTexture(tex);
  textures_.clear();
  for (auto& [key, t] : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  texts_.clear();
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
}

void SceneDrawer::draw(World& world) {
  // Black bars where the window's shape differs from the portrait screen, then the screen.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Vec2 screen = Camera::screenSizeOf(world);
  screenHeight_ = screen.y;
  now_ = world.unscaledTime();
  gameNow_ = world.time();
  noteTriggers(world);
  fillQuad({Vec2{0, 0}, Vec2{0, screen.y}, Vec2{screen.x, screen.y}, Vec2{screen.x, 0}}, kBackground);
  drawField(world);
  for (Canvas* c : world.ui().canvasesBottomToTop()) drawCanvas(*c);
}

// ------------------------------------------------------------------------------ the field

void SceneDrawer::drawField(World& world) {
  Camera* cam = Camera::main(world);
  if (!cam) return;
  const Transform& camT = cam->transform();
  const Vec3 camRight = camT.right(), camUp = camT.up();
  std::vector<FieldSprite> sprites;
  std::uint64_t order = 0;
  std::map<int, float> bursts;  // the effects alive this frame
  // Projects a quad's four world corners; a quad reaching behind the near plane is not drawn.
  auto addProjected = [&](FieldSprite s, const Vec3 (&corners)[4]) {
    for (int i = 0; i < 4; ++i) {
      Vec3 p = cam->worldToScreenPoint(corners[i]);
      if (p.z < cam->nearClip()) return;
      s.quad[i] = {p.x, p.y};
    }
    sprites.push_back(s);
  };
  auto addBurst = [&](const SceneObject& o, const ParticleEffect& effect) {
    const int id = o.instanceId();
    auto seen = bursts_.find(id);
    const float start = seen != bursts_.end() ? seen->second : gameNow_;
    bursts[id] = start;
    const Vec3 centre = o.transform().position();
    const Vec3 scale = o.transform().lossyScale();
    const float size = std::max({std::fabs(scale.x), std::fabs(scale.y), 0.01f});
    const Color base = burstColour(o);
    for (const BurstPiece& piece : burstPieces(gameNow_ - start, effect.lifetime(), size, id)) {
      const Vec3 at = centre + camRight * piece.offset.x + camUp * piece.offset.y;
      const Vec3 hx = camRight * piece.halfSize, hy = camUp * piece.halfSize;
      const Vec3 corners[4] = {at - hx - hy, at - hx + hy, at + hx + hy, at + hx - hy};
      Color colour = base;
      colour.a *= piece.alpha;
      FieldSprite s{cam->worldToScreenPoint(at).z, order++, {}, nullptr, colour};
      addProjected(s, corners);
    }
  };
  world.visit([&](SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (const ParticleEffect* effect = liveEffect(o)) addBurst(o, *effect);
    if (partOfEffect(o)) return false;
    for (const auto& c : o.components()) {
      auto* r = dynamic_cast<const SpriteRenderer*>(c.get());
      if (!r || !r->enabled()) continue;
      const Transform& t = o.transform();
      Vec2 size = worldSize(*r);
      Vec3 centre = t.position();
      Vec3 right = camRight, up = camUp;
      if (liesFlat(t)) {
        right = t.right();
        up = t.up();
      }
      Vec3 hx = right * (size.x * 0.5f), hy = up * (size.y * 0.5f);
      const Vec3 corners[4] = {centre - hx - hy, centre - hx + hy, centre + hx + hy, centre + hx - hy};
      FieldSprite s{cam->worldToScreenPoint(centre).z, order++, {}, r, r->color()};
      s.flat = liesFlat(t);
      s.height = centre.y;
      addProjected(s, corners);
    }
    return false;
  });
  bursts_ = std::move(bursts);
  // Equal depths keep hierarchy order, so later objects draw on top.
  std::stable_sort(sprites.begin(), sprites.end(), drawnBefore);
  for (const FieldSprite& s : sprites) {
    if (!s.renderer) {
      fillQuad(s.quad, s.colour);
      continue;
    }
    const SpriteRenderer& r = *s.renderer;
    Vec2 centre = bilinear(s.quad, 0.5f, 0.5f);
    Look look = lookOf(r.object(), centre);
    if (look.identity() && r.object().parent()) look = lookOf(*r.object().parent(), centre);
    const Quad quad = apply(s.quad, look);
    Color colour = r.color();
    colour.a *= look.alpha;
    const Sprite* sprite = r.sprite();
    if (!sprite) {
      fillQuad(quad, colour);
      continue;
    }
    SDL_Texture* tex = texture(*sprite);
    if (!tex) {
      fillQuad(quad, kMissingArt);
      continue;
    }
    Quad uv = r.flipX() ? uvWindow(1, 0, 0, 1) : kFullUv;
    fillQuad(quad, colour, tex, &uv);
  }
}

// ---------------------------------------------------------------------------------- the UI

void SceneDrawer::drawCanvas(Canvas& canvas) {
  // Depth first in hierarchy order: later siblings and children draw on top.
  // A response on an element moves its whole subtree with it.
  std::vector<std::pair<SceneObject*, Look>> stack{{&canvas.object(), Look{}}};
  while (!stack.empty()) {
    auto [o, look] = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (auto* c = o->getComponent<Canvas>(); c && !c->enabled()) continue;
    if (look.identity() && responses_.count(o->instanceId()))
      if (auto* rt = o->getComponent<RectTransform>())
        if (auto centre = rt->screenCenter()) look = lookOf(*o, *centre);
    drawUiObject(*o, look);
    const auto& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(*it, look);
  }
}

void SceneDrawer::noteTriggers(World& world) {
  std::map<int, Seen> seen;  // only objects still here, so the maps do not grow with the dead
  world.visit([&](SceneObject& o) {
    auto* a = o.getComponent<Animator>();
    if (!a || a->responses().empty()) return false;
    const int id = o.instanceId();
    Seen before = seen_.count(id) ? seen_[id] : Seen{};
    Seen& now = seen[id];
    auto start = [&](const std::vector<std::string>& kinds) {
      auto& playing = responses_[id];
      for (const std::string& kind : kinds) {
        // A trigger fired again restarts its response rather than stacking a second one.
        std::erase_if(playing, [&](const Response& r) { return r.kind == kind; });
        playing.push_back({kind, now_});
      }
    };
    for (const std::string& trigger : namedTriggers(a->responses())) {
      now.counts[trigger] = a->triggerCount(trigger);
      if (now.counts[trigger] != before.counts[trigger])
        start(responseKindsFor(a->responses(), trigger));
    }
    now.lastTrigger = a->lastTrigger();
    now.lastCount = now.lastTrigger.empty() ? 0 : a->triggerCount(now.lastTrigger);
    if (!now.lastTrigger.empty() && (now.lastTrigger != before.lastTrigger || now.lastCount != before.lastCount))
      start(bareKinds(a->responses()));
    return false;
  });
  seen_ = std::move(seen);
  for (auto it = responses_.begin(); it != responses_.end();) {
    std::erase_if(it->second, [&](const Response& r) { return now_ - r.start >= responseSeconds(r.kind); });
    it = it->second.empty() || !seen_.count(it->first) ? responses_.erase(it) : std::next(it);
  }
}

SceneDrawer::Look SceneDrawer::lookOf(const SceneObject& obj, Vec2 centre) const {
  Look look;
  look.centre = centre;
  auto it = responses_.find(obj.instanceId());
  if (it == responses_.end()) return look;
  ResponseLook r;
  for (const Response& playing : it->second) applyResponse(playing.kind, now_ - playing.start, r);
  look.offset = {r.dx, r.dy};
  look.scale = r.scale;
  look.alpha = r.alpha;
  return look;
}

Quad SceneDrawer::apply(const Quad& q, const Look& look) {
  if (look.scale == 1 && look.offset.x == 0 && look.offset.y == 0) return q;
  Quad out;
  for (int i = 0; i < 4; ++i)
    out[i] = {look.centre.x + (q[i].x - look.centre.x) * look.scale + look.offset.x,
              look.centre.y + (q[i].y - look.centre.y) * look.scale + look.offset.y};
  return out;
}

void SceneDrawer::drawUiObject(SceneObject& obj, const Look& look) {
  auto* rt = obj.getComponent<RectTransform>();
  if (!rt) return;
  std::optional<Quad> quad;
  bool laidOut = false;
  auto q = [&]() -> const Quad* {
    if (!laidOut) {
      laidOut = true;
      if ((quad = rt->screenQuad())) *quad = apply(*quad, look);
    }
    return quad ? &*quad : nullptr;
  };
  // A button that cannot be pressed (a locked wizard, an empty stock) is drawn greyed out,
  // so the player sees at a glance what is on offer.
  const auto* button = obj.getComponent<Button>();
  const bool greyed = button && button->enabled() && !button->interactable();
  auto faded = [&](Color c) {
    c.a *= look.alpha;
    if (greyed) {
      c.r *= kGreyedOut;
      c.g *= kGreyedOut;
      c.b *= kGreyedOut;
    }
    return c;
  };
  if (auto* img = obj.getComponent<Image>(); img && img->enabled() && q()) {
    float fill = img->fillAmount();
    if (fill > 0) {
      Quad area = subQuad(*q(), 0, 0, fill, 1);
      if (!img->sprite()) {
        fillQuad(area, faded(img->color()));
      } else if (SDL_Texture* tex = texture(*img->sprite())) {
        Quad uv = uvWindow(0, 0, fill, 1);
        fillQuad(area, faded(img->color()), tex, &uv);
      } else {
        fillQuad(area, kMissingArt);
      }
    }
  }
  if (auto* raw = obj.getComponent<RawImage>(); raw && raw->enabled() && q()) {
    if (!raw->texture()) {
      fillQuad(*q(), faded(raw->color()));
    } else if (SDL_Texture* tex = texture(*raw->texture())) {
      Rect w = raw->uvRect();
      Quad uv = uvWindow(w.x, w.y, w.x + w.width, w.y + w.height);
      fillQuad(*q(), faded(raw->color()), tex, &uv);
    } else {
      fillQuad(*q(), kMissingArt);
    }
  }
  // A slider built from child images draws through them; a bare one gets a track and fill.
  if (auto* slider = obj.getComponent<Slider>(); slider && slider->enabled() && obj.childCount() == 0 && q()) {
    fillQuad(*q(), faded(kSliderTrack));
    float v = slider->normalizedValue();
    if (v > 0) fillQuad(subQuad(*q(), 0, 0, v, 1), faded(kSliderFill));
  }
  if (auto* label = obj.getComponent<Label>(); label && label->enabled() && !label->text().empty() && q())
    drawLabel(obj, look);
}

void SceneDrawer::drawLabel(SceneObject& obj, const Look& look) {
  auto* label = obj.getComponent<Label>();
  auto* rt = obj.getComponent<RectTransform>();
  std::optional<Quad> q = rt->screenQuad();
  Rect r = rt->rectInCanvas();
  if (!q || r.width <= 0 || r.height <= 0) return;
  *q = apply(*q, look);
  // Pixels per canvas unit, measured on screen, so world-space labels come out the size
  // their panel is drawn at.
  auto dist = [](Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); };
  float pxPerUnit = dist((*q)[0], (*q)[1]) / r.height;
  int pixelSize = static_cast<int>(std::lround(label->fontSize() * pxPerUnit));
  if (pixelSize < 4 || pixelSize > 400) return;
  int wrap = static_cast<int>(dist((*q)[0], (*q)[3]));
  const TextTexture* t = text(label->text(), pixelSize, wrap);
  if (!t) return;
  // Centred in the rect, in fractions of it.
  float fw = t->width / (r.width * pxPerUnit), fh = t->height / (r.height * pxPerUnit);
  Quad area = subQuad(*q, 0.5f - fw / 2, 0.5f - fh / 2, 0.5f + fw / 2, 0.5f + fh / 2);
  Color c = label->color();
  c.a *= look.alpha;
  fillQuad(area, c, t->texture, &kFullUv);
}

// ----------------------------------------------------------------------------- primitives

void SceneDrawer::fillQuad(const Quad& q, Color c, SDL_Texture* tex, const Quad* uv) {
  if (c.a <= 0) return;
  const SDL_Color colour{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  // Most of the screen is upright rectangles: those take the renderer's rectangle paths,
  // several times quicker than triangles in the software renderer.
  const bool upright = q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[3].y && q[1].y == q[2].y &&
                       q[0].x < q[3].x && q[0].y < q[1].y;
  const bool uprightUv = !uv || ((*uv)[0].x == (*uv)[1].x && (*uv)[2].x == (*uv)[3].x &&
                                 (*uv)[0].y == (*uv)[3].y && (*uv)[1].y == (*uv)[2].y);
  if (upright && uprightUv) {
    SDL_FRect dst{q[0].x, screenHeight_ - q[1].y, q[3].x - q[0].x, q[1].y - q[0].y};
    if (!tex) {
      SDL_SetRenderDrawBlendMode(renderer_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    const Quad& t = uv ? *uv : kFullUv;
    float u0 = t[0].x, u1 = t[3].x, vTop = t[1].y, vBottom = t[0].y;
    // Windows outside 0..1 (a scrolling background) need the triangles' wrapping.
    if (std::min({u0, u1, vTop, vBottom}) >= 0 && std::max({u0, u1, vTop, vBottom}) <= 1) {
      int w = 0, h = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
      SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * w)), static_cast<int>(std::lround(vTop * h)),
                   static_cast<int>(std::lround(std::fabs(u1 - u0) * w)),
                   static_cast<int>(std::lround((vBottom - vTop) * h))};
      if (src.w <= 0 || src.h <= 0) return;
      SDL_SetTextureColorMod(tex, colour.r, colour.g, colour.b);
      SDL_SetTextureAlphaMod(tex, colour.a);
      SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, u1 < u0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
      return;
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = {q[i].x, screenHeight_ - q[i].y};
    v[i].color = colour;
    v[i].tex_coord = uv ? SDL_FPoint{(*uv)[i].x, (*uv)[i].y} : SDL_FPoint{0, 0};
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

SDL_Texture* SceneDrawer::texture(const Sprite& sprite) {
  auto it = textures_.find(sprite.file);
  if (it != textures_.end()) return it->second;
  SDL_Texture* tex = nullptr;
  std::optional<std::string> bytes = Storage::readFile(sprite.file);
  if (bytes) tex = IMG_LoadTexture_RW(renderer_, SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
  if (!tex)
    Log::write("Sprite file could not be loaded: " + sprite.file + " (" + (bytes ? IMG_GetError() : "cannot read it") +
               "); drawn as a magenta box");
  else
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  textures_.emplace(sprite.file, tex);
  return tex;
}

TTF_Font* SceneDrawer::font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  if (!fontRead_) {
    fontRead_ = true;
    fontBytes_ = Storage::readFile(fontFile_);
  }
  TTF_Font* f = nullptr;
  if (fontBytes_)
    f = TTF_OpenFontRW(SDL_RWFromConstMem(fontBytes_->data(), static_cast<int>(fontBytes_->size())), 1, pixelSize);
  if (f) {
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
  } else if (!fontReported_) {
    fontReported_ = true;
    Log::write("Font file could not be opened: " + fontFile_ + " (" + (fontBytes_ ? TTF_GetError() : "cannot read it") +
               "); labels are not drawn");
  }
  fonts_.emplace(pixelSize, f);
  return f;
}

const SceneDrawer::TextTexture* SceneDrawer::text(const std::string& s, int pixelSize, int wrapWidth) {
  auto key = std::make_tuple(s, pixelSize, wrapWidth);
  if (auto it = texts_.find(key); it != texts_.end()) return it->second.texture ? &it->second : nullptr;
  if (texts_.size() >= kMaxTexts) {
    for (auto& [k, t] : texts_)
      if (t.texture) SDL_DestroyTexture(t.texture);
    texts_.clear();
  }
  TextTexture t;
  if (TTF_Font* f = font(pixelSize)) {
    // White, so the label's colour tints it when drawn.
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(std::max(wrapWidth, 1)));
    if (surf) {
      t.texture = SDL_CreateTextureFromSurface(renderer_, surf);
      t.width = surf->w;
      t.height = surf->h;
      SDL_FreeSurface(surf);
      if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
  }
  auto [it, inserted] = texts_.emplace(key, t);
  return it->second.texture ? &it->second : nullptr;
}

}  // namespace engine
