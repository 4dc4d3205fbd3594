#include "diagram/rulerticks.h"

#include <algorithm>
#include <cstdio>

namespace qv {

namespace {

// 1, 2, 5, 10, 20, 50, ... bp, the i-th of the series.
std::int64_t Step125(int i) {
    static constexpr std::int64_t kMantissa[] = {1, 2, 5};
    std::int64_t power = 1;
    for (int k = 0; k < i / 3; ++k) {
        power *= 10;
    }
    return kMantissa[i % 3] * power;
}

constexpr int kSteps = 3 * 12;  // up to 5 x 10^11 bp, beyond any chromosome

// The unit that keeps the labels short: a step of 100 kb and up reads in Mb, of 100 bp
// and up in kb (0, 0.5, 1 kb), anything finer in bp.
RulerTicks WithStep(std::int64_t step) {
    RulerTicks ticks;
    ticks.step = step;
    if (step >= 100000) {
        ticks.divisor = 1000000;
        ticks.unit = "Mb";
    } else if (step >= 100) {
        ticks.divisor = 1000;
        ticks.unit = "kb";
    }
    return ticks;
}

}  // namespace

std::string RulerTicks::Number(std::int64_t bp) const {
    const std::int64_t whole = bp / divisor;
    std::int64_t rest = bp % divisor;
    std::string text = std::to_string(whole);
    if (rest != 0) {
        // The fraction's digits, without the zeros at its end.
        std::string digits;
        for (std::int64_t d = divisor / 10; d > 0; d /= 10) {
            digits += static_cast<char>('0' + rest / d);
            rest %= d;
        }
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
        text += '.';
        text += digits;
    }
    return text;
}

std::string RulerTicks::WithUnit(std::int64_t bp) const {
    return Number(bp) + " " + unit;
}

RulerTicks ChooseRulerTicks(std::int64_t length, double pixelsPerBp, const LabelWidth& width,
                            int gap, int maxLabels) {
    length = std::max<std::int64_t>(length, 1);
    for (int i = 0; i < kSteps; ++i) {
        const RulerTicks ticks = WithStep(Step125(i));
        const std::int64_t count = length / ticks.step + 1;
        if (count > maxLabels) {
            continue;
        }
        const std::int64_t last = ticks.LastTick(length);
        bool apart = true;
        int previous = width(ticks.Label(0, last));
        for (std::int64_t bp = ticks.step; bp <= last && apart; bp += ticks.step) {
            const int current = width(ticks.Label(bp, last));
            const double room = static_cast<double>(ticks.step) * pixelsPerBp;
            apart = room >= (previous + current) / 2.0 + gap;
            previous = current;
        }
        if (apart) {
            return ticks;
        }
    }
    return WithStep(Step125(kSteps - 1));
}

RulerTicks ChooseScaleBar(double pixelsPerBp, double maxPixels) {
    RulerTicks best = WithStep(1);
    for (int i = 0; i < kSteps; ++i) {
        const std::int64_t step = Step125(i);
        if (static_cast<double>(step) * pixelsPerBp > maxPixels) {
            break;
        }
        best = WithStep(step);
    }
    // A bar reads in the unit of its own length: 1 kb, not 1,000 bp; 500 bp, not 0.5 kb.
    if (best.step < 1000) {
        best.divisor = 1;
        best.unit = "bp";
    } else if (best.step < 1000000) {
        best.divisor = 1000;
        best.unit = "kb";
    }
    return best;
}

}  // namespace qv
