#pragma once
// Draws a world with an SDL renderer at the logical 1080 x 1920: the field through the main
// camera (sprites back to front), then every shown canvas bottom to top. Textures are read
// once per file through SDL_image; label text is rendered once per string and size through
// SDL2_ttf (white, tinted when drawn, so a label changing colour needs no new texture).
// Every file (pictures, the font) is read through Storage::readFile, the one file seam, and
// handed to SDL as bytes, so a packaged build serves them from its archive.
// Particle effects are drawn as bursts of their sprite's colour (see particle_burst.h).
//
// Missing art never stops a frame: a sprite file that will not load is logged once with its
// path and drawn as a magenta box; a sprite renderer or image with no sprite at all is a
// filled rectangle in its own colour, so placeholder scenes stay readable.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/rect.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class World;
class SceneObject;
class Canvas;
struct Sprite;

class SceneDrawer {
 public:
  // `fontFile`: the UI font; when it cannot be opened labels are skipped (logged once).
  SceneDrawer(SDL_Renderer* renderer, std::string fontFile);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // The whole frame (clear included; present is the caller's).
  void draw(World& world);
  // Forgets every cached texture (a renderer reset, or a new world with other files).
  void clearCaches();

 private:
  // How an Animator's visual response bends what is under it right now: moved (pixels),
  // scaled about a centre, faded.
  struct Look {
    Vec2 offset;
    float scale = 1;
    float alpha = 1;
    Vec2 centre;
    bool identity() const { return scale == 1 && alpha == 1 && offset.x == 0 && offset.y == 0; }
  };
  struct Response {
    std::string kind;  // pop, shake, fade, arc
    float start = 0;
  };
  // What an animator had fired when last drawn, so each new firing plays once.
  struct Seen {
    std::string lastTrigger;
    int lastCount = 0;
    std::map<std::string, int> counts;  // of the triggers its responses name
  };

  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  void drawField(World& world);
  void drawCanvas(Canvas& canvas);
  void drawUiObject(SceneObject& obj, const Look& look);
  void drawLabel(SceneObject& obj, const Look& look);

  // Starts the response of every Animator whose trigger fired since the last frame drawn.
  // Only read, never consumed, so a drawn run keeps the very state a headless one has.
  void noteTriggers(World& world);
  // The response playing on obj (or identity), centred on `centre`.
  Look lookOf(const SceneObject& obj, Vec2 centre) const;
  static Quad apply(const Quad& q, const Look& look);

  // A quad in engine screen pixels (origin bottom left), corners bottom left, top left,
  // top right, bottom right, with texture coordinates for the same corners.
  void fillQuad(const Quad& q, Color c, SDL_Texture* tex = nullptr, const Quad* uv = nullptr);
  SDL_Texture* texture(const Sprite& sprite);  // null when the file will not load
  const TextTexture* text(const std::string& s, int pixelSize, int wrapWidth);
  // SDL_ttf reads the font from these bytes for as long as any size of it is open.
  TTF_Font* font(int pixelSize);

  SDL_Renderer* renderer_;
  std::string fontFile_;
  std::optional<std::string> fontBytes_;  // read once through the file seam
  bool fontRead_ = false, fontReported_ = false;
  float screenHeight_ = 1920;  // engine screen y is up, SDL's is down
  std::map<std::string, SDL_Texture*> textures_;  // by file; null for one that failed
  std::map<int, TTF_Font*> fonts_;                 // by pixel size
  std::map<std::tuple<std::string, int, int>, TextTexture> texts_;
  std::map<int, Seen> seen_;                        // by object instance id
  std::map<int, std::vector<Response>> responses_;  // playing, by object instance id
  std::map<int, float> bursts_;                     // effect's instance id -> game time first drawn
  float now_ = 0;      // unscaled seconds: a paused game still animates its responses
  float gameNow_ = 0;  // game seconds: effects live by game time, so pausing holds them
};

}  // namespace engine
