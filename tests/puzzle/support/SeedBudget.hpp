// How many seeds a seeded sweep of the tests takes: all of them in a plain build, a fifth under
// AddressSanitizer, where every step is many times slower.
#pragma once

namespace literal {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

#if defined(KRODWELL_TESTS_EMULATED)
inline constexpr bool kEmulated = true;
#else
inline constexpr bool kEmulated = false;
#endif

[[nodiscard]] constexpr long seedBudget(long plain) {
    return kSanitized ? plain / 5 : plain;
}

// The sweeps against the literal builder, the slowest tests, take a tenth of their seeds when the
// tests run under an emulator (a cross build's, under qemu-user, about 15 times slower).
[[nodiscard]] constexpr long literalSweepBudget(long plain) {
    return kEmulated ? plain / 10 : seedBudget(plain);
}

} // namespace literal
