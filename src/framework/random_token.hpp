#pragma once

#include <string>

namespace devodiz::framework {

/// 128 random bits from the kernel as 32 hex digits.
std::string random_token();

}  // namespace devodiz::framework
