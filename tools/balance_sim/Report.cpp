/*
 * Turns finished batches into text: a JSON summary, a CSV of single games and an HTML page, all
 * returned as strings for the caller to store. Summarise comes first, reducing a batch to the
 * averages, percentiles, win rate and outlier flag that SummaryJson and the page's tables print.
 * ReportHtml also needs the batches themselves, because its histograms are drawn from the
 * individual scores and move counts.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace balance {

namespace {

// Interpolates linearly between the two nearest ranks and expects ascending input. For {10, 20,
// 40} and p = 0.9 the rank is 1.8, so the result is 20 + 0.8 * 20 = 36.
double Percentile(const std::vector<int>& sorted, double p) {
    // Without this exit, size() - 1 would wrap around to a huge unsigned number.
    if (sorted.empty()) return 0;
    const double rank = p * static_cast<double>(sorted.size() - 1);
    const auto low = static_cast<size_t>(std::floor(rank));
    // At p = 1 the rank is already the last index, so the upper neighbour is clamped to stay
    // inside the vector.
    const size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (rank - static_cast<double>(low)) * (sorted[high] - sorted[low]);
}

std::string TargetText(const GameSetup& setup) {
    switch (setup.target.kind) {
        case Target::Kind::None:
            return "none";
        case Target::Kind::Score:
            return fmt::format("score {}", setup.target.score);
        case Target::Kind::Items: {
            std::string text = "items";
            // The count comes before the item id: three of item 7 reads "items 3x7".
            for (const auto& [item, count] : setup.target.items) text += fmt::format(" {}x{}", count, item);
            return text;
        }
    }
    return "";
}

// Works one character at a time, so the ampersand of an entity just written is not escaped again.
// Bytes of multi-byte UTF-8 characters pass through unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += fmt::format("\\{}", c);
        else if (static_cast<unsigned char>(c) < 0x20)
            out += fmt::format("\\u{:04x}", c);
        else
            out += c;
    }
    return out + "\"";
}

// A level id of 0 means the game has no level, so the mode stands alone.
std::string LevelName(const BatchSummary& s) {
    return s.levelId ? fmt::format("{} {}", s.mode, s.levelId) : s.mode;
}

/// An SVG bar chart of `values` in `bins` equal bins from 0 to the largest value.
std::string Histogram(const std::string& title, const std::vector<int>& values, const char* colour) {
    constexpr int kBins = 30, kWidth = 440, kHeight = 180, kLeft = 40, kBottom = 24;
    // At least 1, so that an empty or all-zero list still gives a usable scale.
    const int top = values.empty() ? 1 : std::max(1, *std::max_element(values.begin(), values.end()));
    std::vector<int> counts(kBins, 0);
    // Dividing by top + 1 puts the largest value in the last bin instead of one past it: with top
    // = 299, the value 299 gives 8970 / 300 = 29, and bins are ten values wide.
    for (int v : values) ++counts[static_cast<size_t>(std::min(kBins - 1, v * kBins / (top + 1)))];
    // The floor of 1 avoids dividing by zero when there are no values.
    const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    const double barWidth = static_cast<double>(kWidth - kLeft) / kBins;
    std::string svg = fmt::format(
        "<figure><figcaption>{}</figcaption><svg viewBox=\"0 0 {} {}\" width=\"{}\" height=\"{}\" "
        "role=\"img\">",
        Escape(title), kWidth, kHeight, kWidth, kHeight);
    // Leaves 148 units for the bars, with 8 free at the top and 24 below for the axis labels.
    const int plot = kHeight - kBottom - 8;
    for (int b = 0; b < kBins; ++b) {
        // Heights are relative to the fullest bin: 5 games where the fullest has 10 give 74 units.
        // SVG's y grows downwards, so the rectangle starts at the baseline minus this height.
        const double h = static_cast<double>(counts[size_t(b)]) / most * plot;
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"><title>{}–{}: "
            "{}</title></rect>",
            kLeft + b * barWidth, kHeight - kBottom - h, barWidth - 1, h, colour, b * (top + 1) / kBins,
            (b + 1) * (top + 1) / kBins - 1, counts[size_t(b)]);
    }
    // Numbered arguments let the line and labels share coordinates. The horizontal axis is marked
    // 0 and top, and the label at the upper left is the fullest bin's count.
    svg += fmt::format(
        "<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#555\"/>"
        "<text x=\"{0}\" y=\"{3}\" class=\"axis\">0</text><text x=\"{2}\" y=\"{3}\" class=\"axis\" "
        "text-anchor=\"end\">{4}</text><text x=\"{5}\" y=\"14\" class=\"axis\" "
        "text-anchor=\"end\">{6}</text>",
        kLeft, kHeight - kBottom, kWidth, kHeight - 6, top, kLeft - 4, most);
    return svg + "</svg></figure>";
}

std::string Percent(const std::optional<double>& rate) {
    return rate ? fmt::format("{:.1f} %", *rate * 100) : "—";
}

}  // namespace

// Needs a batch whose setup pointer is set. The game count comes from the results actually
// present, not from the run options.
BatchSummary Summarise(const Batch& batch) {
    BatchSummary s;
    s.mode = batch.setup->mode;
    s.levelId = batch.setup->levelId;
    s.strategy = batch.strategy;
    s.games = static_cast<int>(batch.results.size());
    s.target = TargetText(*batch.setup);
    std::vector<int> scores;
    long moves = 0, lines = 0, multi = 0, wins = 0;
    for (const GameResult& r : batch.results) {
        scores.push_back(r.score);
        moves += r.moves;
        lines += r.lines;
        multi += r.multiLineClears;
        wins += r.won ? 1 : 0;
        // Capped games are counted here but stay in the averages and in the win rate's divisor.
        s.capped += r.capped ? 1 : 0;
    }
    // Percentile and scores.back() both rely on this order.
    std::sort(scores.begin(), scores.end());
    // An empty batch keeps its zero figures and has no win rate, which also keeps it from being
    // flagged.
    if (s.games > 0) {
        const double n = s.games;
        double sum = 0;
        for (int v : scores) sum += v;
        s.mean = sum / n;
        s.median = Percentile(scores, 0.5);
        s.p10 = Percentile(scores, 0.1);
        s.p90 = Percentile(scores, 0.9);
        s.max = scores.back();
        s.moves = static_cast<double>(moves) / n;
        s.linesPerGame = static_cast<double>(lines) / n;
        s.multiLineClears = static_cast<double>(multi) / n;
        // Without a target nothing can be won, so the rate stays unset rather than reading as 0.
        if (batch.setup->target.kind != Target::Kind::None) s.winRate = static_cast<double>(wins) / n;
    }
    // The bounds themselves are inside the band: with 100 games, 5 wins give 0.05 and pass, while
    // 4 wins are flagged. The other bots' batches are never flagged, whatever their rate.
    s.outlier = s.levelId != 0 && s.strategy == Strategy::Greedy && s.winRate &&
                (*s.winRate < kOutlierBandLow || *s.winRate > kOutlierBandHigh);
    return s;
}

// Builds the JSON by hand, so free text has to go through JsonString, and literal braces are
// doubled where fmt parses the string. A missing level or win rate is written as null, which keeps
// it distinct from a real 0.
std::string SummaryJson(const RunDescription& run, const std::vector<BatchSummary>& summaries) {
    std::string out = "{\n";
    out += fmt::format("  \"command\": {},\n", JsonString(run.command));
    out += fmt::format("  \"gamesPerBatch\": {},\n  \"seed\": {},\n  \"revive\": {},\n", run.games, run.seed,
                       run.revive ? "true" : "false");
    out += fmt::format("  \"dailyWinScore\": {},\n", run.dailyWinScore);
    out += fmt::format("  \"outlierBand\": {{\"greedyWinRateLow\": {}, \"greedyWinRateHigh\": {}}},\n",
                       kOutlierBandLow, kOutlierBandHigh);
    out += "  \"batches\": [";
    for (size_t i = 0; i < summaries.size(); ++i) {
        const BatchSummary& s = summaries[i];
        // The separator goes before an entry, so none trails the last one and an empty list is
        // still valid JSON.
        out += i ? ",\n    " : "\n    ";
        out += fmt::format(
            "{{\"mode\": {}, \"level\": {}, \"strategy\": {}, \"target\": {}, \"games\": {}, "
            "\"score\": {{\"mean\": {:.2f}, \"median\": {:.1f}, \"p10\": {:.1f}, \"p90\": {:.1f}, \"max\": "
            "{}}}, "
            "\"moves\": {:.2f}, \"linesPerGame\": {:.2f}, \"multiLineClearsPerGame\": {:.3f}, \"winRate\": "
            "{}, "
            "\"capped\": {}, \"outlier\": {}}}",
            JsonString(s.mode), s.levelId ? std::to_string(s.levelId) : "null",
            JsonString(StrategyName(s.strategy)), JsonString(s.target), s.games, s.mean, s.median, s.p10,
            s.p90, s.max, s.moves, s.linesPerGame, s.multiLineClears,
            s.winRate ? fmt::format("{:.4f}", *s.winRate) : "null", s.capped, s.outlier ? "true" : "false");
    }
    out += "\n  ],\n  \"outliers\": [";
    // The loop skips unflagged entries, so the index cannot tell whether a comma is due.
    bool first = true;
    for (const BatchSummary& s : summaries) {
        if (!s.outlier) continue;
        out += fmt::format("{}{}", first ? "" : ", ", JsonString(LevelName(s)));
        first = false;
    }
    return out + "]\n}\n";
}

// Fields are written without quoting, which relies on mode names containing no commas. Flags are 1
// or 0, and a level id of 0 is written as it is, unlike the null in the JSON. With the same setup,
// rules, bot and revive option, the seed column is enough to replay a row through PlayGame.
std::string GamesCsv(const std::vector<Batch>& batches) {
    std::string out = "mode,level,strategy,seed,score,moves,lines,multiLineClears,won,revived,capped\n";
    for (const Batch& batch : batches)
        for (const GameResult& r : batch.results)
            out += fmt::format("{},{},{},{},{},{},{},{},{},{},{}\n", batch.setup->mode, batch.setup->levelId,
                               StrategyName(batch.strategy), r.seed, r.score, r.moves, r.lines,
                               r.multiLineClears, r.won ? 1 : 0, r.revived ? 1 : 0, r.capped ? 1 : 0);
    return out;
}

std::string ReportHtml(const RunDescription& run, const std::vector<Batch>& batches,
                       const std::vector<BatchSummary>& summaries) {
    // The template passes through fmt, so the style sheet's braces are doubled and single pairs
    // are placeholders. The command is escaped because it is free text, and the band's fractions
    // are scaled to read as 5 % and 80 %.
    std::string page = fmt::format(R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Tavrin balance report</title>
<style>
body {{ font: 14px/1.4 sans-serif; margin: 24px; color: #222; background: #fafaf7; }}
h1 {{ font-size: 20px; }} h2 {{ font-size: 16px; margin-top: 28px; }}
figure {{ display: inline-block; margin: 8px 16px 8px 0; }} figcaption {{ font-weight: bold; }}
.axis {{ font-size: 11px; fill: #555; }}
table {{ border-collapse: collapse; }} th, td {{ padding: 3px 10px; border-bottom: 1px solid #ddd; text-align: right; }}
th {{ background: #eee; }} td.name, th.name {{ text-align: left; }}
tr.outlier td {{ background: #fde2dc; }}
code {{ background: #eee; padding: 1px 4px; }}
</style></head><body>
<h1>Tavrin balance report</h1>
<p><code>{}</code><br>{} games per batch, seed {}, revive {}, daily win score {}. Levels whose greedy win rate
lies outside {:.0f} % … {:.0f} % are flagged.</p>
)",
                                   Escape(run.command), run.games, run.seed, run.revive ? "on" : "off",
                                   run.dailyWinScore, kOutlierBandLow * 100, kOutlierBandHigh * 100);

    // Histograms, then one table per bot, in the order the bots were asked for, each sorted by win rate.
    std::vector<Strategy> strategies;
    // The bots are taken from the summaries, so a bot that appears in the batches alone would get
    // no section.
    for (const BatchSummary& s : summaries)
        if (std::find(strategies.begin(), strategies.end(), s.strategy) == strategies.end())
            strategies.push_back(s.strategy);
    for (Strategy strategy : strategies) {
        // Games from all of this bot's batches are pooled, so classic, daily and journey games
        // share one chart when they were run together.
        std::vector<int> scores, lengths;
        for (const Batch& batch : batches)
            if (batch.strategy == strategy)
                for (const GameResult& r : batch.results) {
                    scores.push_back(r.score);
                    lengths.push_back(r.moves);
                }
        page += fmt::format("<h2>{} bot</h2>\n", StrategyName(strategy));
        page += Histogram(fmt::format("score ({} games)", scores.size()), scores, "#3b7dd8");
        page += Histogram("game length (drops)", lengths, "#d88a3b");
        page += "\n";
    }
    for (Strategy strategy : strategies) {
        std::vector<const BatchSummary*> sorted;
        for (const BatchSummary& s : summaries)
            if (s.strategy == strategy) sorted.push_back(&s);
        std::stable_sort(sorted.begin(), sorted.end(), [](const BatchSummary* a, const BatchSummary* b) {
            return a->winRate.value_or(2.0) < b->winRate.value_or(2.0);
        });
        page += fmt::format(
            "<h2>Levels by win rate, {} bot</h2>\n<table><tr><th class=\"name\">level</th>"
            "<th class=\"name\">target</th><th>games</th><th>win rate</th><th>median</th><th>mean</th>"
            "<th>p10</th><th>p90</th><th>max</th><th>drops</th><th>lines</th><th>multi-line</th></tr>\n",
            StrategyName(strategy));
        // Hardest levels come first. The highlighted row class follows the flag set by Summarise,
        // so it can appear in the greedy table alone.
        for (const BatchSummary* s : sorted)
            page += fmt::format(
                "<tr{}><td class=\"name\">{}</td><td class=\"name\">{}</td><td>{}</td><td>{}</td>"
                "<td>{:.0f}</td><td>{:.1f}</td><td>{:.0f}</td><td>{:.0f}</td><td>{}</td><td>{:.1f}</td>"
                "<td>{:.1f}</td><td>{:.2f}</td></tr>\n",
                s->outlier ? " class=\"outlier\"" : "", Escape(LevelName(*s)), Escape(s->target), s->games,
                Percent(s->winRate), s->median, s->mean, s->p10, s->p90, s->max, s->moves, s->linesPerGame,
                s->multiLineClears);
        page += "</table>\n";
    }
    return page + "</body></html>\n";
}

}  // namespace balance
