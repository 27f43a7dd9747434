#pragma once
// Where a reader is in a view whose text is shown anew because another program changed the file.
// The place wanted outlives a text too short for it: a program that writes a file in two goes
// (truncating it first) shows it short, then whole, and the reader should land where they were,
// not where the short text put them. The reader moving drops the place wanted.

#include <optional>

namespace quelltruhe {

// Where a text shown in a view starts: at its top, or where the reader was in the text before.
enum class Placement { Top, Kept };

template <typename Place> class ReaderPlace {
  public:
    // The place to show a text anew at, while the view shows `now`: the place wanted before,
    // unless the reader has moved since it was shown.
    Place wanted(const Place& now) const { return m_wanted && now == m_shown ? *m_wanted : now; }
    // `wanted` was asked for, and the view shows `shown` instead, as far as the text allows.
    void shown(const Place& wanted, const Place& shown) {
        m_wanted = wanted;
        m_shown = shown;
    }
    // A text shown at its top keeps nothing of the place before.
    void forget() { m_wanted.reset(); }

  private:
    std::optional<Place> m_wanted;
    Place m_shown{};
};

} // namespace quelltruhe
