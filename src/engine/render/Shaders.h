// The renderer's GLSL ES 3.00 shaders (what WebGL 2 runs too): the instanced world meshes with sun, sky
// light, soft shadows and fog; their shadow depth; the sky; particles; ribbons; and the interface.
#pragma once

namespace engine::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
