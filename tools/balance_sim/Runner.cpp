#include "Runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace balance {

void RunBatches(std::vector<Batch>& batches, const SharedRules& shared, const RunOptions& options) {
    const long perBatch = std::max(0, options.games);
    const long total = perBatch * static_cast<long>(batches.size());
    for (Batch& batch : batches) batch.results.assign(static_cast<size_t>(perBatch), GameResult{});
    std::atomic<long> next{0};
    std::atomic<long> done{0};
    // Every game writes only its own result slot, so the order the threads take them in is free.
    const auto work = [&] {
        for (long job = next++; job < total; job = next++) {
            Batch& batch = batches[static_cast<size_t>(job / perBatch)];
            const long game = job % perBatch;
            batch.results[static_cast<size_t>(game)] =
                PlayGame(*batch.setup, shared, batch.strategy, options.revive,
                         options.seed + static_cast<uint64_t>(game));
            ++done;
        }
    };
    // With a progress report the calling thread only reports; otherwise it plays too.
    const int threads = std::max(1, options.threads);
    std::vector<std::thread> workers;
    for (int t = options.progress ? 0 : 1; t < threads; ++t) workers.emplace_back(work);
    if (options.progress) {
        while (done.load() < total) {
            options.progress(done.load(), total);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        options.progress(total, total);
    } else {
        work();
    }
    for (std::thread& worker : workers) worker.join();
}

}  // namespace balance
