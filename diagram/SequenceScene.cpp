#include "diagram/SequenceScene.hpp"

namespace SequenceScene {

MermaidScene scene(const MermaidSequence& sequence) { return {}; }

}  // namespace SequenceScene
