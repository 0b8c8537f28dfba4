// Cost of the save file's pieces: encoding and decoding the record, and the durable write.

#include "engine/io/AtomicFile.h"
#include "engine/io/FileReader.h"
#include "game/state/PlayerDataCodec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The level name here is 7 bytes long, the same length as the smallest decode case.
game::PlayerData homeRecord() {
    return {338.33f, 20.0f, 172.17f, 45.5f, "ToHome1"};
}

void BM_PlayerDataEncode(benchmark::State& state) {
    const auto record = homeRecord();
    for (auto _ : state) benchmark::DoNotOptimize(game::PlayerDataCodec::encode(record));
}
BENCHMARK(BM_PlayerDataEncode);

// Encoding happens once before the loop, so only decoding is timed. The argument sets the length
// of the level name, the one field that varies between cases, up to the codec's own maximum.
void BM_PlayerDataDecode(benchmark::State& state) {
    auto record = homeRecord();
    record.l = std::string(static_cast<std::size_t>(state.range(0)), 'x');
    const auto bytes = game::PlayerDataCodec::encode(record);
    for (auto _ : state) benchmark::DoNotOptimize(game::PlayerDataCodec::decode(bytes));
    // Throughput counts the whole encoded record, not just the name.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlayerDataDecode)->Arg(7)->Arg(206)->Arg(game::PlayerDataCodec::kMaxLevelBytes);

// A whole Save as the game does it: encode, write a temporary file, fsync, rename, fsync the folder.
void BM_SaveFileWrite(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the string must be writable, and it holds the real
    // folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path folder = pattern;
    const auto path = folder / "playerInfo.dat";
    const auto record = homeRecord();
    // The first pass creates the file and later ones replace it, so the time is mostly that of
    // replacing. It depends on the file system behind the temporary folder.
    for (auto _ : state) engine::AtomicFile::write(path, game::PlayerDataCodec::encode(record));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFileWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveFileRead(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path folder = pattern;
    const auto path = folder / "playerInfo.dat";
    // Written once, outside the timing; the loop then reads a file the system probably still has
    // cached, so the result says little about a cold disk.
    engine::AtomicFile::write(path, game::PlayerDataCodec::encode(homeRecord()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::PlayerDataCodec::decode(engine::FileReader::read(path, 1 << 20)));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFileRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
