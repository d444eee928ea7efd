#pragma once
// Build switches of this edition. Compile-time so that dead branches vanish.

namespace grubbly {

inline constexpr bool isDebug = false;
inline constexpr bool isKindle = false;
inline constexpr bool isSamsung = false;

} // namespace grubbly
