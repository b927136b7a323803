#pragma once
// The three-step chain of Audience Network placement identifiers that the interstitial and
// rewarded-video adapters walk when a load fails.

#include <optional>
#include <string>

namespace fw::adapters {

struct FbIdRow {
    const std::optional<std::string>* custom;  // First step.
    const std::optional<std::string>* plain;   // Second step.
    const std::optional<std::string>* all;     // Third step.
};

// Both clear (or check2 alone) → custom, check1 only → plain, both set → all.
inline const std::optional<std::string>& chainStep(const FbIdRow& row, bool check1, bool check2) {
    if (!check1) return *row.custom;
    return check2 ? *row.all : *row.plain;
}

// After a failed load: moves to the next step and answers true, or false after the last.
inline bool advanceChain(bool& check1, bool& check2) {
    if (!check1) {
        check1 = true;
        return true;
    }
    if (!check2) {
        check2 = true;
        return true;
    }
    return false;
}

}  // namespace fw::adapters
