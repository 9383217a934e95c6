// Deciphering bank texts: the edition's cipher (through the bank-text codec) against OpenSSL's
// standard DES on the same bytes. Compare the per-block times (items are 8-byte blocks).
// Target: BM_VariantDecipher at most 1.1x BM_OpensslDesDecipher.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/des.h>

#include <string>

#include "common/codec/bank_text.h"

namespace tavlen {
namespace {

const char kKey[] = "执业药师资格";
const common::Class1::Variant kVariant{13, 10, false};

// A stem of a typical case-analysis question, about 150 characters.
std::string SampleText() {
    return "患者，男，68岁，慢性心力衰竭（NYHA心功能Ⅲ级），长期服用地高辛0.25mg每日1次、"
           "呋塞米20mg每日1次、依那普利10mg每日2次。近日出现恶心、呕吐、视物呈黄绿色，"
           "心电图示室性早搏二联律，血钾3.1mmol/L。该患者最可能发生的情况及诱发因素是什么？"
           "应采取哪些处理措施？";
}

const common::BankTextCodec& Codec() {
    static const common::BankTextCodec codec(kKey, 3, kVariant);
    return codec;
}

const std::string& Stored() {
    static const std::string stored = Codec().Encode(SampleText());
    return stored;
}

void SetBlocks(benchmark::State& state, size_t bytes) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (bytes / 8)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The cipher layer alone, with the key prepared once (as the codec holds it).
void BM_VariantDecipher(benchmark::State& state) {
    const common::Class1& cipher = Codec().cipher();
    const auto key = common::Class1::MakeKeySchedule(kKey);
    for (auto _ : state) benchmark::DoNotOptimize(cipher.DecipherBytes(Stored(), key));
    SetBlocks(state, Stored().size());
}
BENCHMARK(BM_VariantDecipher);

// Standard DES in ECB over whole blocks, as OpenSSL does it.
std::string OpensslDecipher(std::string& in, DES_key_schedule& ks) {
    std::string out(in.size(), '\0');
    for (size_t i = 0; i < in.size(); i += 8) {
        DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(in.data() + i),
                        reinterpret_cast<DES_cblock*>(out.data() + i), &ks, DES_DECRYPT);
    }
    return out;
}

void BM_OpensslDesDecipher(benchmark::State& state) {
    auto keyBytes = common::Class1::KeyBytes(kKey);
    DES_key_schedule ks;
    DES_set_key_unchecked(reinterpret_cast<const_DES_cblock*>(keyBytes.data()), &ks);
    std::string in = Stored();  // OpenSSL takes non-const blocks
    for (auto _ : state) {
        benchmark::DoNotOptimize(OpensslDecipher(in, ks));
    }
    SetBlocks(state, in.size());
}
BENCHMARK(BM_OpensslDesDecipher);

// As a caller with a key text does: the key schedule made on every call.
void BM_VariantMd5De(benchmark::State& state) {
    const common::Class1& cipher = Codec().cipher();
    for (auto _ : state) benchmark::DoNotOptimize(cipher.md5De(Stored(), kKey));
    SetBlocks(state, Stored().size());
}
BENCHMARK(BM_VariantMd5De);

void BM_OpensslDesWithKeySetup(benchmark::State& state) {
    auto keyBytes = common::Class1::KeyBytes(kKey);
    std::string in = Stored();  // OpenSSL takes non-const blocks
    for (auto _ : state) {
        DES_key_schedule ks;
        DES_set_key_unchecked(reinterpret_cast<const_DES_cblock*>(keyBytes.data()), &ks);
        benchmark::DoNotOptimize(OpensslDecipher(in, ks));
    }
    SetBlocks(state, in.size());
}
BENCHMARK(BM_OpensslDesWithKeySetup);

// The whole reading of a stored text: decipher, then the text codec (Base64, GBK, UTF-8).
void BM_BankTextDecode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Codec().Decode(Stored()));
    SetBlocks(state, Stored().size());
}
BENCHMARK(BM_BankTextDecode);

void BM_BankTextEncode(benchmark::State& state) {
    const std::string text = SampleText();
    for (auto _ : state) benchmark::DoNotOptimize(Codec().Encode(text));
    SetBlocks(state, Stored().size());
}
BENCHMARK(BM_BankTextEncode);

}  // namespace
}  // namespace tavlen
