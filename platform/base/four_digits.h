#pragma once
// The game's number pattern "0000" for coin amounts: at least four digits, zero-padded.

#include <cstdint>
#include <string>

namespace fw {

// "0007", "0250", "12345". A negative amount (the game never makes one; damaged preferences
// can hold one) keeps its minus sign in front of the four digits: "-0005", so it reads as
// negative and its digits line up with those of positive amounts.
std::string fourDigits(std::int64_t value);

}  // namespace fw
