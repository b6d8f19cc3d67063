// The assembler on a large generated program: its cost per line for
// ordinary code, for blank lines, and for includes that multiply until the
// bound on the expanded source stops them.
#include <benchmark/benchmark.h>

#include <string>

#include "asm/asm.h"
#include "asm/multiplying.h"

namespace {

// Blocks of the lines a real program is made of: labels, local labels,
// constants, every addressing mode's common forms, data, comments and blank
// lines. Each block makes 33 bytes, so 1800 of them fit the address space.
std::string program(int blocks) {
    std::string text = " org $0100\n setdp $00\n";
    for (int i = 0; i < blocks; i++) {
        const std::string n = std::to_string(i);
        text += "; block " + n + ": a small routine and its table\n";
        text += "blk" + n + ":\n";
        text += "c" + n + " equ " + n + "*3+1\n";
        text += " lda #$12          ; immediate\n";
        text += " sta $40\n";
        text += " ldx #tab" + n + "\n";
        text += ".loop ldb ,x+\n";
        text += " stb $1000,y\n";
        text += " leau -2,u\n";
        text += " pshs a,b,x\n";
        text += " decb\n";
        text += " bne .loop\n";
        text += " jsr blk" + n + "\n";
        text += "* a comment line\n";
        text += "\n";
        text += " puls a,b,x,pc\n";
        text += "tab" + n + " fcb 1,2,3,c" + n + "&$FF\n";
        text += " fdb blk" + n + ",tab" + n + "\n";
    }
    return text;
}

// state.range(0): whether to make the listing, as the command line does
// only when asked for one.
void BM_AssembleProgram(benchmark::State& state) {
    const std::string text = program(1800);
    int64_t lines = 0;
    for (char c : text) lines += c == '\n';
    asm6809::Options options;
    options.Listing = state.range(0) != 0;
    for (auto _ : state) {
        const asm6809::Output out = asm6809::AssembleText("big.asm", text, options);
        if (!out.OK()) state.SkipWithError(out.Errors[0].Text().c_str());
        benchmark::DoNotOptimize(out.Image.data());
    }
    state.counters["ns/line"] = benchmark::Counter(static_cast<double>(lines),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_AssembleProgram)->ArgName("listing")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_AssembleBlankLines(benchmark::State& state) {
    const std::string text(200000, '\n');
    for (auto _ : state) {
        const asm6809::Output out = asm6809::AssembleText("blank.asm", text);
        benchmark::DoNotOptimize(out.Image.data());
    }
    state.counters["ns/line"] = benchmark::Counter(
        200000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AssembleBlankLines)->Unit(benchmark::kMillisecond);

// A file that includes another a thousand times, which includes a third a
// thousand times: a million copies, stopped by the bound.
void BM_IncludeExplosion(benchmark::State& state) {
    asm6809::Options options;
    options.Read = asmtest::MultiplyingIncludes(" nop");
    for (auto _ : state) {
        const asm6809::Output out = asm6809::Assemble("a.asm", options);
        if (out.OK()) state.SkipWithError("the bound did not stop the includes");
        benchmark::DoNotOptimize(out.Errors.data());
    }
}
BENCHMARK(BM_IncludeExplosion)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
