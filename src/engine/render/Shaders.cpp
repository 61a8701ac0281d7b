/*
 * Holds the GLSL programs as strings, in vertex and fragment pairs whose varyings must match by
 * name and type. The depth pair fills the shadow map that the mesh pair later samples, so both
 * need the same light matrix and the depth pass has to come first. Meshes, particles and ribbons
 * share one fog convention: uFog holds the start and end distance, and an end not beyond the start
 * turns fog off, which also avoids a division by zero. Each string begins with #version directly
 * after the opening bracket because GLSL ES 3.00 accepts it only on the first line.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// Vertex attributes of the instanced meshes: 0 position, 1 normal, 2 colour (alpha: tint mask), 3-6 the
// instance's model matrix, 7 its colour.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadowPosition;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // For a model of translation, rotation and scale, (R S)^-T n = (R S) (S^-2 n): normals stay right under
  // stretched tiles without inverting a matrix per vertex.
  mat3 m = mat3(model);
  vec3 inverseSquaredScale = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = normalize(m * (aNormal * inverseSquaredScale));
  vColor = vec4(mix(aColor.rgb, aColor.rgb * aTint.rgb, aColor.a), aTint.a);
  vWorldPosition = world.xyz;
  vShadowPosition = uLightViewProjection * vec4(world.xyz + vNormal * uNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// Surfaces turned away from the sun skip the shadow lookup, since their sun term is already zero,
// and positions outside the shadow map count as lit. uShadowStrength scales how much sun a shadow
// removes: at 0.6, a fully hidden point keeps 0.4 of it. Ambient light blends by the normal's
// height, so a wall gets half ground and half sky. Fog is eased at both ends: from 50 to 150, a
// point at distance 75 has f = 0.25 and takes about 16% fog colour. The shadow texture needs its
// comparison mode on, as sampler2DShadow requires.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadowPosition;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowStrength;
uniform float uShadowsOn;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uLit;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;

float SunVisibility() {
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four filtered comparisons a texel and a half apart, each already blending four texels: a soft
  // edge about four texels wide, cheap enough for phones.
  vec2 d = uShadowTexel * 0.75;
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z));
  sum += texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
  return sum * 0.25;
}

void main() {
  vec3 n = normalize(vNormal);
  vec3 base = vColor.rgb;
  vec3 color = base;
  if (uLit > 0.5) {
    float facing = max(dot(n, uToSun), 0.0);
    float visibility = 1.0;
    if (uShadowsOn > 0.5 && facing > 0.0) visibility = SunVisibility();
    float sun = facing * (1.0 - uShadowStrength * (1.0 - visibility));
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    color = base * (ambient + uSunColor * sun);
  }
  if (uFog.y > uFog.x) {
    float f = clamp((length(vWorldPosition - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
  }
  fragColor = vec4(color, vColor.a);
}
)";

// Reads the position and model matrix from the same attribute locations as kMeshVertex, so a
// change to that layout must be made in both. The normal offset is left out on purpose: only the
// receiving point is shifted along its normal in the mesh shader, which keeps a lit surface from
// shadowing itself.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// The body is empty because the depth is written without it, yet an OpenGL ES 3.0 program does not
// link without a fragment shader.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// One triangle covering the screen; the fragment finds its view direction from the inverse view-projection.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and subtracts the two points, which cancels the
// camera's position and leaves the view direction. Clamping the height gives everything below the
// horizon the plain horizon colour and keeps pow from a negative base. The exponent below one
// makes the zenith colour come in quickly: at a height of 0.1 the mix is already about 28%. The
// triangle lies on the far plane, at depth 1, so a depth test against a buffer cleared to 1 must
// accept equal values.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float up = clamp(direction.y, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uZenith, pow(up, 0.55)), 1.0);
}
)";

// Particles: one camera-facing quad per instance (position and size, colour).
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorldPosition;
const vec2 kCorners[6] = vec2[6](vec2(-1, -1), vec2(-1, 1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(1, -1));
void main() {
  vec2 corner = kCorners[gl_VertexID % 6];
  vec3 world = aCenterSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (aCenterSize.w * 0.5);
  vCorner = corner;
  vColor = aColor;
  vWorldPosition = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Turns the square into a soft disc: r is 0 at the centre, 1 at the middle of each side and about
// 1.41 in the corners. Alpha is full up to 0.55, half at 0.775 and zero from 1 on. The discard
// keeps the empty corners from writing colour or depth. Fog is linear here, without the easing
// used for meshes, and changes the colour but not the alpha.
const char* const kParticleFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorldPosition;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (alpha <= 0.002) discard;
  vec3 color = vColor.rgb;
  if (uFog.y > uFog.x) {
    float f = clamp((length(vWorldPosition - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, alpha);
}
)";

// There is no model matrix because the strips arrive in world space, already turned towards a
// camera position on the CPU. uViewProjection has to belong to that same camera, or the strips
// appear narrowed or edge-on. The world position is passed on for the fog distance.
const char* const kRibbonVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vWorldPosition;
void main() {
  vColor = aColor;
  vWorldPosition = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Fog tints the colour and leaves alpha alone, so a faint trail stays faint in the distance. The
// blend is linear: with fog from 50 to 150, a point at distance 100 is half fog colour.
const char* const kRibbonFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec3 vWorldPosition;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  vec3 color = vColor.rgb;
  if (uFog.y > uFog.x) {
    float f = clamp((length(vWorldPosition - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, vColor.a);
}
)";

// The interface: mode 0 a flat colour, 1 an outlined glyph, 2 a disc, 3 a glyph without outline.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = int(aMode + 0.5);
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Mode 4 samples the picture atlas and tints it. For a disc, the UVs run from 0 to 1 across the
// quad, and the outer fifth of the radius is darkened to 78%. Glyphs come from a distance field
// whose edge is at 0.5 and whose values rise inwards; fwidth keeps the soft edge about as wide on
// screen at any scale. The outline uses a lower threshold and lies under the fill: with both at
// 0.5, alpha is 0.75 and the fill gives two thirds of the colour. Dividing by alpha returns
// unpremultiplied colour, as the other modes do.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
uniform float uOutlineWidth;
uniform vec4 uOutlineColor;
out vec4 fragColor;
void main() {
  if (vMode == 0) {
    fragColor = vColor;
  } else if (vMode == 4) {
    fragColor = texture(uPictures, vUv) * vColor;
  } else if (vMode == 2) {
    float r = length(vUv * 2.0 - 1.0);
    float w = max(fwidth(r), 1e-4);
    float alpha = 1.0 - smoothstep(1.0 - w, 1.0, r);
    float rim = smoothstep(0.80 - w, 0.80 + w, r);
    fragColor = vec4(vColor.rgb * mix(1.0, 0.78, rim), vColor.a * alpha);
  } else {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d) * vColor.a;
    if (vMode == 1) {
      float edge = 0.5 - uOutlineWidth;
      float outline = smoothstep(edge - w, edge + w, d) * uOutlineColor.a * vColor.a;
      float a = fill + outline * (1.0 - fill);
      vec3 rgb = (vColor.rgb * fill + uOutlineColor.rgb * outline * (1.0 - fill)) / max(a, 1e-4);
      fragColor = vec4(rgb, a);
    } else {
      fragColor = vec4(vColor.rgb, fill);
    }
  }
  if (fragColor.a <= 0.002) discard;
}
)";

}  // namespace engine::shaders
