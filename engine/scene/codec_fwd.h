// Codec<T>: the name of a field codec without the JSON library, for headers that declare a
// codec which their .cpp defines (see engine/scene/codec.h).
#pragma once

namespace lf {

template <class T, class Enable = void>
struct Codec;

}  // namespace lf
