// SPDX-License-Identifier: MIT
#include "solve/future_bound.h"

#include <algorithm>

namespace frontier {

TFutureBound::TFutureBound(const TModel& model, TTableBudget budget, const TDeadline& deadline)
    : TFutureBound(model, model.Count())
{
    Build(model, budget, deadline, nullptr);
}

TFutureBound::TFutureBound(
    const TModel& model, int cells, const TEnd& end, TTableBudget budget, const TDeadline& deadline, int first)
    : TFutureBound(model, cells)
{
    first_ = first;
    Build(model, budget, deadline, &end);
}

void TFutureBound::Build(const TModel& model, TTableBudget budget, const TDeadline& deadline, const TEnd* end)
{
    // Every flag when the whole tables fit, otherwise as many free flags per
    // table as the cut allows.
    std::size_t freeFlags = static_cast<std::size_t>(positions_);
    for (;; --freeFlags) {
        std::size_t total = 0;
        for (std::size_t t = static_cast<std::size_t>(first_); t < layers_.size(); ++t)
            total += LayerSize(layers_[t], freeFlags);
        const bool whole = freeFlags == static_cast<std::size_t>(positions_);
        if (total <= (whole ? std::max(budget.Whole, budget.Cut) : budget.Cut) || freeFlags == 0)
            break;
    }
    for (int t = first_; t <= cells_; ++t)
        ShapeLayer(layers_[static_cast<std::size_t>(t)], t, freeFlags);
    // Each entry is written before it is read, so the tables start out unset;
    // only a table without an implied position has entries (those with an odd
    // number of plugs) that nothing writes, and nothing reads either.
    storage_ = TLargeBlock(bytes_);
    std::size_t offset = 0;
    for (std::size_t t = static_cast<std::size_t>(first_); t < layers_.size(); ++t) {
        TLayer& layer = layers_[t];
        layer.Loss = storage_.Bytes() + offset;
        offset += layer.Size;
        if (layer.Implied < 0)
            std::fill_n(layer.Loss, layer.Size, NoWay);
    }

    rest_.assign(static_cast<std::size_t>(model.Count()) + 1, 0);
    for (int t = model.Count() - 1; t >= 0; --t)
        rest_[static_cast<std::size_t>(t)] = rest_[static_cast<std::size_t>(t) + 1] + model[t].Weight;
    rest_.resize(layers_.size());

    if (end != nullptr)
        FillEnd(*end);
    else
        layers_.back().Loss[0] = 0;  // after the last cell, only the frontier without plugs is complete
    for (int t = cells_ - 1; t >= first_; --t) {
        if (deadline.Passed())
            return;
        ComputeLayer(model, t);
    }
    done_ = true;
}

void TFutureBound::FillEnd(const TEnd& end)
{
    // Counts through every digit of the layer's positions; the position left
    // out holds a plug when the others hold an odd number.
    TLayer& layer = layers_.back();
    std::array<int, MaxSolveSide + 1> digits{};
    const auto positions = static_cast<std::size_t>(positions_);
    for (;;) {
        std::uint32_t index = 0;
        TPlugs plugs{0, 0};
        int count = 0;
        for (std::size_t p = 0; p < positions; ++p) {
            if (digits[p] == 0)
                continue;
            index += layer.Weight[p] * static_cast<std::uint32_t>(digits[p]);
            plugs.Present |= 1u << p;
            if (digits[p] == 2 || layer.Use[p] == TFlagUse::Always)
                plugs.Flags |= 1u << p;
            ++count;
        }
        if (layer.Implied >= 0 && count % 2 != 0) {
            const auto p = static_cast<std::size_t>(layer.Implied);
            plugs.Present |= 1u << p;
            if (layer.Use[p] == TFlagUse::Always)
                plugs.Flags |= 1u << p;
            ++count;
        }
        if (count % 2 == 0) {
            const int points = end(plugs);
            const int lost = points < 0 ? int{NoWay} : rest_.back() - points;
            layer.Loss[index] = static_cast<std::uint8_t>(std::clamp(lost, 0, int{NoWay}));
        }
        std::size_t p = 0;
        for (; p < positions; ++p) {
            if (static_cast<int>(p) == layer.Implied)
                continue;
            if (digits[p] + 1 < layer.Base[p]) {
                ++digits[p];
                break;
            }
            digits[p] = 0;
        }
        if (p == positions)
            break;
    }
}

double TFutureBound::FullSize(const TModel& model)
{
    TFutureBound sizes(model, model.Count());
    double total = 0;
    for (const TLayer& layer : sizes.layers_)
        total += static_cast<double>(sizes.LayerSize(layer, static_cast<std::size_t>(sizes.positions_)));
    return total;
}

TFutureBound::TFutureBound(const TModel& model, int cells)
    : cells_(cells), positions_(model.Cols + 1), pairs_(static_cast<std::size_t>(model.Cols + 2) / 2),
      cols_(model.Cols), layers_(static_cast<std::size_t>(cells) + 1)
{
    for (int t = 0; t <= cells; ++t)
        DescribeLayer(model, t);
}

void TFutureBound::DescribeLayer(const TModel& model, int t)
{
    TLayer& layer = layers_[static_cast<std::size_t>(t)];
    const int row = t / cols_, col = t % cols_;
    const auto kind = [&](int r, int c) { return model.Find(r, c); };
    // Whether a cell could go straight on along the step (dr, dc) that leaves it.
    const auto canGoStraight = [&](int r, int c, int dr, int dc) {
        const TCell* cell = kind(r, c);
        return cell != nullptr && !cell->Blue && kind(r - dr, c - dc) != nullptr;
    };

    for (int pos = 0; pos < positions_; ++pos) {
        // The cell that sends the position's plug, and the step to the cell that takes it.
        const int fromRow = pos > col ? row - 1 : row;
        const int fromCol = pos < col ? pos : pos == col ? col - 1 : pos - 1;
        const int dr = pos == col ? 0 : 1, dc = pos == col ? 1 : 0;
        const TCell* from = kind(fromRow, fromCol);
        const TCell* to = kind(fromRow + dr, fromCol + dc);
        const auto p = static_cast<std::size_t>(pos);
        layer.Base[p] = from != nullptr && to != nullptr ? 2 : 1;
        layer.Use[p] = TFlagUse::None;
        if (layer.Base[p] == 1)
            continue;
        if (to->Red) {
            // "The cell that sent this went straight": a red sender always does.
            if (from->Red)
                layer.Use[p] = TFlagUse::Always;
            else if (canGoStraight(fromRow, fromCol, dr, dc))
                layer.Use[p] = TFlagUse::Free;
        } else if (from->Red) {
            // "You must turn": when the cell before the red flower went straight.
            const TCell* before = kind(fromRow - dr, fromCol - dc);
            if (before != nullptr && before->Red)
                layer.Use[p] = TFlagUse::Always;
            else if (canGoStraight(fromRow - dr, fromCol - dc, dr, dc))
                layer.Use[p] = TFlagUse::Free;
        }
    }
}

std::size_t TFutureBound::LayerSize(const TLayer& layer, std::size_t freeFlags) const
{
    std::size_t size = 1, flags = 0;
    bool paired = false;
    for (std::size_t p = 0; p < static_cast<std::size_t>(positions_); ++p) {
        const bool flag = layer.Use[p] == TFlagUse::Free && flags < freeFlags;
        flags += flag ? 1 : 0;
        paired = paired || (layer.Base[p] == 2 && !flag);
        size *= static_cast<std::size_t>(flag ? 3 : layer.Base[p]);
    }
    return paired ? size / 2 : size;
}

void TFutureBound::ShapeLayer(TLayer& layer, int t, std::size_t freeFlags)
{
    // Keep the flags of the plugs used soonest: this row's rest, then the next row.
    const int col = t % cols_;
    std::size_t flags = 0;
    for (int i = 0; i < positions_; ++i) {
        const auto p = static_cast<std::size_t>((col + i) % positions_);
        if (layer.Use[p] != TFlagUse::Free)
            continue;
        if (flags < freeFlags) {
            layer.Base[p] = 3;
            ++flags;
        } else {
            layer.Use[p] = TFlagUse::None;
        }
    }

    std::uint32_t weight = 1;
    for (std::size_t p = 0; p < static_cast<std::size_t>(positions_); ++p) {
        const bool implied = layer.Implied < 0 && layer.Base[p] == 2;
        if (implied)
            layer.Implied = static_cast<int>(p);
        layer.Weight[p] = implied ? 0 : weight;
        for (unsigned plug = 0; plug <= PlugMask; ++plug) {
            const bool present = (plug & BracketMask) != 0 && layer.Base[p] > 1;
            const bool flagged = (plug & Flag) != 0 && layer.Base[p] == 3;
            layer.Share[p][plug] = layer.Weight[p] * (present ? (flagged ? 2u : 1u) : 0u);
        }
        if (!implied)
            weight *= static_cast<std::uint32_t>(layer.Base[p]);
    }
    for (std::size_t pair = 0; pair < pairs_; ++pair)
        for (unsigned plugs = 0; plugs <= TwoPlugsMask; ++plugs) {
            const std::size_t low = 2 * pair, high = low + 1;
            layer.PairShare[pair][plugs] =
                layer.Share[low][plugs & PlugMask] +
                (high < static_cast<std::size_t>(positions_) ? layer.Share[high][plugs >> PlugBits] : 0);
        }
    layer.Size = weight;
    bytes_ += weight;
}

void TFutureBound::ComputeLayer(const TModel& model, int t) { FillLayer(t, CellCombos(model, t)); }

// A plug's share of an index of `layer`.
std::uint32_t TFutureBound::Share(const TLayer& layer, std::size_t pos, bool flag)
{
    return layer.Weight[pos] * (layer.Base[pos] == 3 && flag ? 2u : 1u);
}

TFutureBound::TCombos TFutureBound::CellCombos(const TModel& model, int t) const
{
    const TLayer& here = layers_[static_cast<std::size_t>(t)];
    const TLayer& next = layers_[static_cast<std::size_t>(t) + 1];
    const TCell& cell = model[t];
    const int col = t % cols_;
    const bool rowEnd = col == cols_ - 1;
    const auto left = static_cast<std::size_t>(col), up = left + 1;
    // Where this cell's new plugs stand on the next frontier.
    const std::size_t downNext = rowEnd ? up : left, rightNext = up;
    const auto flagOf = [&](std::size_t pos, int digit) {
        return digit == 2 || (digit == 1 && here.Use[pos] == TFlagUse::Always);
    };

    TCombos combos;
    for (int l = 0; l < here.Base[left]; ++l)
        for (int u = 0; u < here.Base[up]; ++u) {
            TCombo combo;
            combo.Here =
                here.Weight[left] * static_cast<std::uint32_t>(l) + here.Weight[up] * static_cast<std::uint32_t>(u);
            const unsigned in = (l != 0 ? EdgeLeft : 0u) | (u != 0 ? EdgeUp : 0u);
            const bool flagIn = flagOf(left, l) || flagOf(up, u);
            ForEachShape(cell, in, flagIn, [&](unsigned edges, bool flagOut) {
                // Only the plugs this cell sends on count: left off the loop it loses its points.
                std::uint32_t offset = 0;
                if (edges & EdgeDown)
                    offset += Share(next, downNext, flagOut && (edges & EdgeRight) == 0);
                if (edges & EdgeRight)
                    offset += Share(next, rightNext, flagOut && (edges & EdgeDown) == 0);
                combo.Lost[combo.Moves] = edges == 0 ? cell.Weight : 0;
                combo.Next[combo.Moves++] = offset;
            });
            combos[static_cast<std::size_t>(((l != 0) + (u != 0)) % 2)].push_back(combo);
        }
    return combos;
}

void TFutureBound::FillLayer(int t, const TCombos& combos)
{
    TLayer& here = layers_[static_cast<std::size_t>(t)];
    const TLayer& next = layers_[static_cast<std::size_t>(t) + 1];
    const int col = t % cols_;
    const bool rowEnd = col == cols_ - 1;
    const auto left = static_cast<std::size_t>(col), up = left + 1;

    // Count through every digit of the other positions, keeping both this
    // index and the next one (the same plugs, one position on at a row's end).
    std::vector<TOther> others;
    // When the implied position is one of the others, its plug follows from the rest.
    bool impliedOther = false;
    std::uint32_t impliedNext = 0;
    for (std::size_t pos = 0; pos < static_cast<std::size_t>(positions_); ++pos) {
        if (pos == left || pos == up || here.Base[pos] == 1)
            continue;
        const std::size_t moved = rowEnd ? pos + 1 : pos;
        if (static_cast<int>(pos) == here.Implied) {
            impliedOther = true;
            impliedNext = Share(next, moved, false);
            continue;
        }
        others.push_back({here.Base[pos], here.Weight[pos], {0, Share(next, moved, false), Share(next, moved, true)}});
    }
    std::array<int, MaxSolveSide + 1> digits{};
    std::uint32_t hereBase = 0, nextBase = 0;
    int plugs = 0;
    const auto fill = [&](const std::vector<TCombo>& group, std::uint32_t nextAt) {
        for (const TCombo& combo : group) {
            int least = NoWay;
            for (int m = 0; m < combo.Moves; ++m)
                least = std::min(least, next.Loss[nextAt + combo.Next[m]] + combo.Lost[m]);
            here.Loss[hereBase + combo.Here] = static_cast<std::uint8_t>(std::min(least, int{NoWay}));
        }
    };
    for (;;) {
        // Every path has two ends, so a frontier never holds an odd number of plugs.
        fill(combos[static_cast<std::size_t>(plugs % 2)], nextBase);
        if (impliedOther)
            fill(combos[static_cast<std::size_t>(1 - plugs % 2)], nextBase + impliedNext);
        std::size_t i = 0;
        for (; i < others.size(); ++i) {
            const TOther& other = others[i];
            int& digit = digits[i];
            if (digit + 1 < other.Base) {
                hereBase += other.Weight;
                nextBase += other.Next[digit + 1] - other.Next[digit];
                plugs += digit == 0 ? 1 : 0;
                ++digit;
                break;
            }
            hereBase -= other.Weight * static_cast<std::uint32_t>(digit);
            nextBase -= other.Next[digit];
            plugs -= 1;
            digit = 0;
        }
        if (i == others.size())
            break;
    }
}

}  // namespace frontier
