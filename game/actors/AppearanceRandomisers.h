// Random outfits for terrorist models: each picks its textures once, before its first frame, and
// puts them into the own material instances of the skinned-mesh renderer on its object, so other
// models that share the materials keep theirs. An empty list leaves its slot as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

// Helmet into slot 3, face into slot 4, uniform into slot 0, each drawn on its own.
class ChangeTerrorist_M : public lf::Behaviour {
  public:
    std::vector<lf::TextureRef> ref_helmet;
    std::vector<lf::TextureRef> ref_face;
    std::vector<lf::TextureRef> ref_uniform;

    void start() override;

    template <class V>
    static void fields(V& v) {
        v("ref_helmet", &ChangeTerrorist_M::ref_helmet);
        v("ref_face", &ChangeTerrorist_M::ref_face);
        v("ref_uniform", &ChangeTerrorist_M::ref_uniform);
    }

  private:
    std::int32_t rand_Helmet = 0;
    std::int32_t rand_face = 0;
    std::int32_t rand_uni = 0;
};

// Face and uniform that belong together.
struct TexturesPattern {
    lf::TextureRef ref_face;
    lf::TextureRef ref_uniform;

    template <class V>
    static void fields(V& v) {
        v("ref_face", &TexturesPattern::ref_face);
        v("ref_uniform", &TexturesPattern::ref_uniform);
    }
};

// One pattern: its face into slot 2, its uniform into slot 0.
class ChangeTerroristmaterial : public lf::Behaviour {
  public:
    std::vector<TexturesPattern> ref_textureCombination;

    void start() override;

    template <class V>
    static void fields(V& v) {
        v("ref_textureCombination", &ChangeTerroristmaterial::ref_textureCombination);
    }

  private:
    std::int32_t rand = 0;
};

// One texture into slot 0.
class Changematerial : public lf::Behaviour {
  public:
    std::vector<lf::TextureRef> ref_textureCombination;

    void start() override;

    template <class V>
    static void fields(V& v) {
        v("ref_textureCombination", &Changematerial::ref_textureCombination);
    }

  private:
    std::int32_t rand = 0;
};
