/*
 * Holds the GLSL bodies the scene is drawn with and turns a body into the full text a compiler
 * takes. A caller looks up a row of the table by name, then passes each of its two bodies with the
 * row's switches through ShaderText, which puts the version line and switch values in front. The
 * bodies carry no version line of their own, so they can't be compiled without that step. The lit
 * solids share one fragment source: its #if chain tries CATCHER, then ROOM, then FINISHED, and
 * falls back to a plain lit surface, while SHADOWS and AO change the helpers those branches call.
 * The functions keep no state, so they can be called in any order and as often as needed.
 */
#include "apps/play/SceneShaders.h"

#include <algorithm>

namespace dribbix::play {
namespace {

// Every lit solid: positions and normals of a unit shape, placed by uModel; the light's clip position
// for the shadow map.
constexpr std::string_view SOLID_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vLocal = aPos;
    vNormal = uNormalMatrix * aNormal;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// The light of the room: one warm key light (with its shadow map when SHADOWS), a sky-and-floor
// ambient, a highlight that follows the key light, and a filmic tone curve at the end. Colours are
// given in display values and lit in linear ones.
constexpr std::string_view SOLID_FS = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform float uExposure;
out vec4 fragColor;
#if SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowBias;  // one texel's size in the world, in the map's depth
#endif

const vec3 KEY = vec3(1.1, 1.04, 0.95);
const vec3 SKY = vec3(0.36, 0.38, 0.42);
const vec3 BOUNCE = vec3(0.22, 0.19, 0.16);

vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToDisplay(vec3 c) {
    c *= uExposure;
    vec3 mapped = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);
    return sqrt(clamp(mapped, 0.0, 1.0));
}

float KeyShadow(vec3 n) {
#if SHADOWS
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // Steeper surfaces to the light need more bias against their own depth.
    float slope = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
    p.z -= uShadowBias * (1.5 + 4.0 * slope);
    // One comparison filtered over the four nearest texels: soft enough, and cheap for software GL.
    return texture(uShadowMap, p);
#else
    return 1.0;
#endif
}

// Surfaces are drawn from both sides.
vec3 FacingNormal(out vec3 toEye) {
    vec3 n = normalize(vNormal);
    toEye = normalize(uEye - vWorld);
    return dot(n, toEye) < 0.0 ? -n : n;
}

vec3 Lit(vec3 albedo, vec3 n, vec3 toEye, float shininess, float gloss, float shadow, float ao) {
    float facing = dot(n, uToLight);
    float diffuse = max(facing, 0.0) * shadow;
    vec3 ambient = mix(BOUNCE, SKY, n.y * 0.5 + 0.5) * ao;
    vec3 h = normalize(uToLight + toEye);
    float specular = pow(max(dot(n, h), 0.0), shininess) * gloss * (shininess + 8.0) / 40.0;
    specular *= shadow * step(0.0, facing);
    return albedo * (KEY * diffuse + ambient) + KEY * specular;
}

#if CATCHER
// Over the room's picture: only the dark of the game's shadows, as much of the key light as they take.
void main() {
    vec3 n = normalize(vNormal);
    float facing = max(dot(n, uToLight), 0.0);
    fragColor = vec4(0.0, 0.0, 0.0, (1.0 - KeyShadow(n)) * facing * 0.5);
}
#elif ROOM
// The room's surfaces: a texture laid along the box face the point lies on, tiled every uTile metres,
// and the soft dark where a surface meets the floor, a wall or the table above it.
uniform sampler2D uSurface;
uniform float uTile;
uniform vec3 uRoomHalf;  // half width in x, wall height, half width in z
uniform vec4 uTable;     // half size in x and z, top height, top thickness

// A surface's dark near another that it does not face, fading out over three times the reach.
float Occluded(float distance, float reach, float strength, float towards) {
    float t = max(1.0 - distance / (3.0 * reach), 0.0);
    return 1.0 - strength * t * t * t * (1.0 - max(towards, 0.0));
}

float RoomOcclusion(vec3 p, vec3 n) {
#if AO
    float ao = Occluded(p.y, 0.18, 0.45, n.y);
    ao *= Occluded(uRoomHalf.x - p.x, 0.22, 0.4, -n.x);
    ao *= Occluded(uRoomHalf.x + p.x, 0.22, 0.4, n.x);
    ao *= Occluded(uRoomHalf.z - p.z, 0.22, 0.4, -n.z);
    ao *= Occluded(uRoomHalf.z + p.z, 0.22, 0.4, n.z);
    // Under the table top, the floor sees less of the sky the further in it lies.
    vec2 outside = max(abs(p.xz) - uTable.xy, 0.0);
    float under = 1.0 - smoothstep(0.0, 0.45, length(outside));
    float below = step(p.y, uTable.z - uTable.w - 0.01);
    ao *= 1.0 - 0.35 * under * below * max(n.y, 0.0);
    return ao;
#else
    return 1.0;
#endif
}

vec2 FaceUv(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.y > a.x && a.y > a.z) return p.xz;
    if (a.x > a.z) return vec2(p.z, p.y);
    return p.xy;
}

void main() {
    vec3 toEye;
    vec3 n = FacingNormal(toEye);
    vec4 surface = texture(uSurface, FaceUv(vWorld, normalize(vNormal)) / uTile);
    vec3 albedo = ToLinear(uColor.rgb * surface.rgb);
    float gloss = 0.05 + 0.3 * surface.a;
    vec3 colour = Lit(albedo, n, toEye, 40.0, gloss, KeyShadow(n), RoomOcclusion(vWorld, n));
    fragColor = vec4(ToDisplay(colour), uColor.a);
}
#elif FINISHED
// Solids with a finish: a ball's skin (a cube map made at start-up), polished metal, glass, a screen
// that gives light, and pick-ups that glow.
uniform int uFinish;  // 1 ball, 2 metal, 3 glow, 4 glass, 5 screen
uniform samplerCube uSkin;
uniform float uSheen;
uniform vec4 uGlow;

void main() {
    vec3 toEye;
    vec3 n = FacingNormal(toEye);
    vec3 albedo = ToLinear(uColor.rgb);
    float alpha = uColor.a;
    float rim = 1.0 - max(dot(n, toEye), 0.0);
    vec3 colour;
    if (uFinish == 1) {
        vec4 skin = texture(uSkin, normalize(vLocal));
        albedo = ToLinear(skin.rgb);
        // The skin's alpha is its grain: pebbles catch the highlight, seams and hollows do not.
        float gloss = (0.08 + 0.7 * uSheen) * skin.a;
        colour = Lit(albedo, n, toEye, mix(18.0, 110.0, uSheen), gloss, KeyShadow(n), 1.0);
        colour += SKY * 0.25 * uSheen * pow(rim, 3.0);
    } else if (uFinish == 2) {
        vec3 r = reflect(-toEye, n);
        vec3 sky = mix(BOUNCE, SKY * 1.6, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
        colour = Lit(albedo * 0.55, n, toEye, 90.0, 1.1, KeyShadow(n), 1.0) + albedo * sky * 0.5;
    } else if (uFinish == 4) {
        colour = Lit(albedo, n, toEye, 120.0, 1.4, KeyShadow(n), 1.0) + SKY * pow(rim, 4.0) * 0.6;
        alpha = clamp(alpha + 0.5 * pow(rim, 3.0), 0.0, 1.0);
    } else if (uFinish == 5) {
        float glare = pow(max(dot(reflect(-toEye, n), uToLight), 0.0), 60.0);
        colour = albedo * 1.6 + vec3(glare) * 0.6;
    } else {
        colour = Lit(albedo, n, toEye, 32.0, 0.25, KeyShadow(n), 1.0);
    }
    if (uGlow.a > 0.0) colour += ToLinear(uGlow.rgb) * uGlow.a * (0.35 + 1.6 * rim * rim);
    fragColor = vec4(ToDisplay(colour), alpha);
}
#else
void main() {
    vec3 toEye;
    vec3 n = FacingNormal(toEye);
    vec3 colour = Lit(ToLinear(uColor.rgb), n, toEye, 32.0, 0.2, KeyShadow(n), 1.0);
    fragColor = vec4(ToDisplay(colour), uColor.a);
}
#endif
)";

// The shadow map: depth alone, from the key light.
constexpr std::string_view DEPTH_VS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

// The white written here carries no information: the depth the shadow map keeps comes from the
// position the vertex program gives, which the fixed depth stage stores.
constexpr std::string_view DEPTH_FS = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Takes positions already in world space, so there is no uModel to set. The point size is in
// pixels and the same at any distance; it matters only when points are drawn. Desktop GL heeds it
// only while GL_PROGRAM_POINT_SIZE is enabled, whereas ES always does.
constexpr std::string_view FLAT_VS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform float uPointSize;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    gl_PointSize = uPointSize;
}
)";

// With uRound above 0.5 a square point is cut to a disc: gl_PointCoord runs from 0 to 1 across it,
// so a corner lies about 0.71 from the centre and is dropped, while the middle of a side lies at
// 0.5 and stays. gl_PointCoord is undefined for lines and triangles, so keep uRound at 0 for
// those. The colour goes out as given, without the exposure and tone curve of the lit solids.
constexpr std::string_view FLAT_FS = R"(
uniform vec4 uColor;
uniform float uRound;
out vec4 fragColor;
void main() {
    if (uRound > 0.5 && length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    fragColor = uColor;
}
)";

constexpr std::string_view SPRITE_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform float uPixelsPerUnit; // at one unit of depth
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    gl_PointSize = clamp(aSize * uPixelsPerUnit / max(gl_Position.w, 0.01), 1.0, 256.0);
    vColor = aColor;
}
)";

// Here d is 0 at the centre and 1 on the circle that touches the sides of the point. Alpha falls
// as 1 - d * d, so halfway out 0.75 of it is left and the rim ends at nothing, without a hard
// edge. The corners reach d of about 1.41, where the formula would turn negative, hence the
// discard. The fade shows only with blending on.
constexpr std::string_view SPRITE_FS = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(gl_PointCoord - vec2(0.5)) * 2.0;
    if (d > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - d * d));
}
)";

// A detected surface: round dots on a lattice in the plane's own axes, fading out towards its outline
// (aEdge is 1 at the centre of the fan, 0 on the outline).
constexpr std::string_view PLANE_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aPlane;
layout(location = 2) in float aEdge;
uniform mat4 uViewProj;
out vec2 vPlane;
out float vEdge;
void main() {
    vPlane = aPlane;
    vEdge = aEdge;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Subtracting 0.5 puts each dot in the middle of its cell, with a radius of 0.12 cells: 1.2 cm
// when uSpacing is 0.1. The blur follows fwidth, so dots soften with distance instead of
// flickering. It is taken from r, which is continuous across cell borders, and not from cell,
// which jumps there. The 0.06 leaves a faint tint between dots, and the fade reaches full strength
// at a vEdge of 0.35.
constexpr std::string_view PLANE_FS = R"(
in vec2 vPlane;
in float vEdge;
uniform vec4 uColor;
uniform float uSpacing; // metres between dots
out vec4 fragColor;
void main() {
    vec2 cell = fract(vPlane / uSpacing) - 0.5;
    float r = length(cell);
    float blur = fwidth(r) + 0.02;
    float spot = 1.0 - smoothstep(0.12 - blur, 0.12 + blur, r);
    float fade = smoothstep(0.0, 0.35, vEdge);
    fragColor = vec4(uColor.rgb, uColor.a * (spot * 0.85 + 0.06) * fade);
}
)";

} // namespace

// Rows read name, vertex body, fragment body, switches. AO is set only for "room+shadows", so the
// plain room is drawn without its contact darkening. The catcher has to have SHADOWS: without it
// KeyShadow returns 1 and its alpha would be 0 everywhere. The count is part of the type, so a new
// row means changing it here and in the header. The views point at string literals and stay valid
// for the whole run.
const std::array<SceneProgramSource, 11> SCENE_PROGRAMS{{
    {"plain", SOLID_VS, SOLID_FS, ""},
    {"plain+shadows", SOLID_VS, SOLID_FS, "SHADOWS"},
    {"finished", SOLID_VS, SOLID_FS, "FINISHED"},
    {"finished+shadows", SOLID_VS, SOLID_FS, "FINISHED SHADOWS"},
    {"room", SOLID_VS, SOLID_FS, "ROOM"},
    {"room+shadows", SOLID_VS, SOLID_FS, "ROOM SHADOWS AO"},
    {"depth", DEPTH_VS, DEPTH_FS, ""},
    {"catcher", SOLID_VS, SOLID_FS, "CATCHER SHADOWS"},
    {"flat", FLAT_VS, FLAT_FS, ""},
    {"sprite", SPRITE_VS, SPRITE_FS, ""},
    {"plane", PLANE_VS, PLANE_FS, ""},
}};

// Compares whole names, case included, so "room" does not find "room+shadows". The result points
// into the constant table: the caller must not free it, may keep it, and has to check for null
// before use.
const SceneProgramSource* SceneProgram(std::string_view name) {
    const auto it = std::find_if(SCENE_PROGRAMS.begin(), SCENE_PROGRAMS.end(),
                                 [&](const SceneProgramSource& p) { return p.name == name; });
    // The end iterator must not be dereferenced, so a miss is answered before &*it turns the
    // iterator into a plain pointer.
    return it == SCENE_PROGRAMS.end() ? nullptr : &*it;
}

// For "ROOM SHADOWS AO" the text defines SHADOWS, ROOM and AO as 1, FINISHED and CATCHER as 0, and
// then gives the body. Call it once per stage, with the same switches for both.
std::string ShaderText(GlslDialect dialect, std::string_view defines, std::string_view body) {
    // GLSL accepts only blanks and comments before #version, so this line has to start the text.
    std::string text = dialect == GlslDialect::Core330 ? "#version 330 core\n" : "#version 300 es\n";
    // ES has no default precision for floats in fragment programs, nor for shadow samplers at all.
    if (dialect == GlslDialect::Es300)
        text += "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                "precision highp samplerCube;\nprecision highp sampler2DShadow;\n";
    // Switches that are off get a line too, because GLSL treats an undefined name in #if as an
    // error and not as 0. A word in defines that is missing from this list is silently ignored, so
    // a new switch must be added here as well.
    for (const char* name : {"SHADOWS", "ROOM", "FINISHED", "AO", "CATCHER"}) {
        bool on = false;
        // Looks for the name as a whole word and goes on after a partial hit. Searching "AOX AO"
        // for AO, the hit at 0 fails because X follows it, and the next one at 4 ends the text and
        // counts. Only spaces separate words; an empty list finds nothing and leaves the switch at
        // 0.
        for (size_t at = defines.find(name); at != std::string_view::npos; at = defines.find(name, at + 1)) {
            // One past the last letter of the hit. The test below compares at with 0 and end with
            // the size before it reads the neighbouring character, so it never reads outside the
            // view.
            const size_t end = at + std::char_traits<char>::length(name);
            on =
                on || ((at == 0 || defines[at - 1] == ' ') && (end == defines.size() || defines[end] == ' '));
        }
        // Test the switches with #if and not #ifdef, since one that is off is still defined.
        text += std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    }
    // The prologue shifts the line numbers in a compiler's log: by 6 for Core330 and by 11 for
    // Es300, counting from the blank line each body opens with.
    text += body;
    return text;
}

} // namespace dribbix::play
