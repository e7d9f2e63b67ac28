#pragma once

#include "commands/display/output_sizes.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace devodiz::commands::display {

/// Where `output` goes relative to `relative_to`.
enum class LayoutPosition { LeftOf, RightOf, Above, Below, Mirror };

/// The position named by `word` (already lower-cased), compared exactly: no trimming.
std::optional<LayoutPosition> layout_position_named(std::string_view word);

/// "Position must be one of: [\"left-of\", \"right-of\", \"above\", \"below\", \"mirror\"]".
std::string layout_position_choices_message();

/// The two top-left corners, as "x,y" texts, in the compositor's layout space.
struct LayoutPlacement {
    std::string output;       // of the output being placed
    std::string relative_to;  // of the output it is placed against

    bool operator==(const LayoutPlacement&) const = default;
};

/// One of the two outputs goes to the origin and the other just beside it, by the width or
/// height of the one at the origin; mirror puts both at the origin.
LayoutPlacement place_outputs(LayoutPosition position, OutputSize output, OutputSize relative_to);

}  // namespace devodiz::commands::display
