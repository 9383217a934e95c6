/*
 * Fills a bank with generated questions, driven by one seeded random generator. For each index,
 * WriteSyntheticBank derives the subject, category and chapter by arithmetic, draws a kind by
 * weight and lets FillSimple compose the texts and key from the word tables. Compound kinds get a
 * parent whose key is built from the keys of its sub-questions, so these are generated first but
 * written after it. All draws come from the same Generator in program order, so adding, removing
 * or moving one changes the rows that follow.
 */
#include "mkbank/synthetic_bank.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/codec/bank_row_writer.h"
#include "mkbank/bank_source.h"

namespace tavlen::mkbank {
namespace {

constexpr const char* kSubjects[] = {"药学专业知识一", "药学专业知识二"};
constexpr const char* kCategories[] = {"章节练习", "模拟试题", "历年真题"};
constexpr const char* kChapterTopics[] = {
    "药物与药学专业知识", "药物的结构与作用",   "药物固体制剂",   "药物灭菌制剂",
    "药物递送系统",       "生物药剂学",         "药物动力学",     "药物对机体的作用",
    "药物体内分析",       "常用药物的结构特征", "解热镇痛抗炎药", "呼吸系统用药",
    "消化系统用药",       "心血管系统用药",     "抗菌药物",       "内分泌系统用药",
};
// Sentence() and Option() pick from this table by position, so reordering it changes the generated
// texts for a given seed.
constexpr const char* kPhrases[] = {
    "该药物",         "口服给药后",     "在肝脏中",           "经细胞色素P450酶代谢",
    "生物利用度",     "血浆蛋白结合率", "半衰期较长",         "主要经肾脏排泄",
    "首过效应明显",   "具有抗炎作用",   "可引起胃肠道反应",   "长期使用",
    "应监测肝功能",   "老年患者",       "剂量应酌减",         "与食物同服",
    "片剂的崩解",     "溶出度",         "辅料的选择",         "稳定性试验",
    "药物的理化性质", "化学结构中",     "含有羧基",           "成盐后溶解度增加",
    "作用于受体",     "竞争性拮抗",     "不良反应",           "禁忌证",
    "药物相互作用",   "治疗窗窄",       "需进行血药浓度监测", "临床上常用于",
};
constexpr const char* kOptionWords[] = {
    "阿司匹林", "对乙酰氨基酚", "布洛芬",     "双氯芬酸钠", "塞来昔布", "吗啡",
    "卡托普利", "氯沙坦",       "硝苯地平",   "美托洛尔",   "氢氯噻嗪", "辛伐他汀",
    "阿莫西林", "头孢曲松",     "左氧氟沙星", "阿奇霉素",   "二甲双胍", "格列本脲",
    "胰岛素",   "奥美拉唑",     "雷尼替丁",   "多潘立酮",   "沙丁胺醇", "氨茶碱",
    "地高辛",   "华法林",       "肝素钠",     "氯吡格雷",   "苯妥英钠", "卡马西平",
};

struct KindShare {
    const char* kind;
    int weight;
    int subs;  // sub-questions of a compound kind
};
// The weights add up to 100 and so read as percentages. Kind() sums them itself, so a changed
// table need not keep that total.
constexpr KindShare kShares[] = {
    {"单项选择题", 36, 0}, {"A1型题", 10, 0}, {"A2型题", 8, 0}, {"多项选择题", 14, 0},
    {"判断题", 10, 0},     {"A3型题", 3, 3},  {"A4型题", 2, 4}, {"B1型题", 3, 3},
    {"案例分析题", 2, 3},  {"计算题", 2, 0},  {"综合题", 1, 0}, {"名词解释", 3, 0},
    {"填空题", 3, 0},      {"简答题", 2, 0},  {"论述题", 1, 0},
};

class Generator {
  public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    // Both ends are included, which is why table lookups pass size - 1 as the upper end. The
    // mapping from engine to range is left to the standard library, so another library may give
    // other rows for the same seed.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // The length is a target, not a limit: the last phrase may run past it, and the closing mark
    // is not counted.
    std::string Sentence(int minChars, int maxChars) {
        const int target = Uniform(minChars, maxChars);
        std::string s;
        int chars = 0;
        while (chars < target) {
            const std::string p = kPhrases[Uniform(0, std::size(kPhrases) - 1)];
            s += p;
            // Takes three bytes per character, as UTF-8 uses for these Chinese characters. Phrases
            // with ASCII count a little short: "经细胞色素P450酶代谢" has 28 bytes and counts as 9, though
            // it has 12 characters.
            chars += static_cast<int>(p.size() / 3);
            // The comma operator keeps both the added mark and its count under the if, which holds
            // for about one draw in four.
            if (Uniform(0, 3) == 0) s += "，", ++chars;
        }
        return s + "。";
    }

    std::string Option() {
        std::string o = kOptionWords[Uniform(0, std::size(kOptionWords) - 1)];
        if (Uniform(0, 2) == 0) o += kPhrases[Uniform(0, std::size(kPhrases) - 1)];
        return o;
    }

    // Gives one letter, or a set in which each letter is kept with even chance. Going from A
    // upwards keeps the letters in alphabetical order.
    std::string Letters(int count, bool several) {
        if (!several) return std::string(1, static_cast<char>('A' + Uniform(0, count - 1)));
        std::string key;
        for (int k = 0; k < count; ++k) {
            if (Uniform(0, 1)) key += static_cast<char>('A' + k);
        }
        // A multiple-choice key needs at least two letters. The fallback uses C, so count must be
        // 3 or more.
        if (key.size() < 2) key = "AC";
        return key;
    }

    const KindShare& Kind() {
        int total = 0;
        for (const auto& s : kShares) total += s.weight;
        int pick = Uniform(1, total);
        for (const auto& s : kShares) {
            // Subtracts weights until the pick is used up. A pick of 40 leaves 4 after the first
            // kind's 36, then -6 after the next kind's 10, so "A1型题" is chosen.
            if ((pick -= s.weight) <= 0) return s;
        }
        // Not reached, as pick never exceeds the total; it gives the function a return on every
        // path.
        return kShares[0];
    }

  private:
    std::mt19937 rng_;
};

bool IsSubjective(std::string_view kind) {
    for (const char* k : {"计算题", "综合题", "名词解释", "填空题", "简答题", "论述题"}) {
        if (kind == k) return true;
    }
    return false;
}

// Fills the texts and key of a question or sub-question of a simple kind.
void FillSimple(Generator& g, common::BankQuestion& q, bool sharedOptions) {
    // q.kind must be set before the call, because it decides the options and the form of the key
    // below.
    q.stem = g.Sentence(20, 90);
    if (g.Uniform(0, 40) == 0) q.stem += "[jg01.gif]";
    q.explanation = g.Sentence(30, 150);
    // About a quarter of the questions get page 0, the others a page from 1 to 480.
    q.page = g.Uniform(0, 3) == 0 ? 0 : g.Uniform(1, 480);
    if (IsSubjective(q.kind)) {
        // Kinds without choices carry their answer text in the first option and leave the key
        // empty.
        q.options[0] = g.Sentence(40, 200);
        q.key = "";
        return;
    }
    if (q.kind == "判断题") {
        q.options[0] = "正确";
        q.options[1] = "错误";
        // True-or-false questions are keyed T or F, not by the letter of an option.
        q.key = g.Uniform(0, 1) ? "T" : "F";
        return;
    }
    // With shared options the choices stand on the parent, so the sub-question's own stay unset
    // while its key still points to A to E.
    if (!sharedOptions) {
        for (auto& o : q.options) o = g.Option();
    }
    q.key = g.Letters(5, q.kind == "多项选择题");
}

}  // namespace

Result<SyntheticCounts> WriteSyntheticBank(platform::db::Database& bank,
                                           const common::BankTextCodec& codec, std::int64_t count,
                                           std::uint32_t seed) {
    platform::db::Transaction tx(bank);
    auto writer = common::BankRowWriter::Create(bank, codec);
    if (!writer) return Error{writer.error()};
    Generator g(seed);
    SyntheticCounts counts;
    // Question ids end at kFirstQuestionId + count - 1, so starting at the larger of the two
    // values keeps sub-question ids clear of them even for a large count.
    std::int64_t subId = std::max(kFirstSubId, kFirstQuestionId + count);
    constexpr int kChaptersPerCategory = 10;
    const std::int64_t chapters =
        std::size(kSubjects) * std::size(kCategories) * kChaptersPerCategory;
    for (std::int64_t i = 0; i < count; ++i) {
        // Questions in chapter order, as a bank is entered.
        const std::int64_t chapter = i * chapters / count;
        // There are 2 x 3 x 10 = 60 chapters. Chapter 47 gives subject 47 / 30 = 1, category 47 /
        // 10 % 3 = 1 and place 7 in the category, so it is titled "第8章" with topic (8 + 7) % 16 =
        // 15, the last in the table.
        const std::int64_t subject = chapter / (chapters / std::size(kSubjects));
        const std::int64_t category = chapter / kChaptersPerCategory % std::size(kCategories);
        const std::int64_t inCategory = chapter % kChaptersPerCategory;
        const KindShare& kind = g.Kind();

        common::BankQuestion q;
        q.id = kFirstQuestionId + i;
        q.number = i + 1;
        q.subject = kSubjects[subject];
        q.kind = kind.kind;
        q.category = kCategories[category];
        q.chapter = "第" + std::to_string(inCategory + 1) + "章 " +
                    kChapterTopics[(subject * 8 + inCategory) % std::size(kChapterTopics)];
        // Runs from 1 to 60 over the whole bank, whereas the number in the chapter title starts
        // again in each category.
        q.zjid = chapter + 1;
        q.enteredOn = kEnteredOn;
        std::vector<common::BankQuestion> subs;
        if (kind.subs > 0) {
            const bool b1 = q.kind == std::string("B1型题");
            q.stem = b1 ? "（共用备选答案）" : g.Sentence(60, 220);
            // This kind puts its options on the parent, and the same flag tells FillSimple to
            // leave them off the sub-questions.
            if (b1) {
                for (auto& o : q.options) o = g.Option();
            }
            std::string key;
            for (int k = 0; k < kind.subs; ++k) {
                common::BankQuestion s;
                s.id = subId++;
                s.parentId = q.id;
                s.subject = q.subject;
                s.kind =
                    q.kind == std::string("案例分析题") && k == 1 ? "多项选择题" : "单项选择题";
                s.category = q.category;
                s.chapter = q.chapter;
                s.zjid = q.zjid;
                s.enteredOn = kEnteredOn;
                FillSimple(g, s, b1);
                // The parent's key lists the sub-questions' keys in order, for example "B,AC,D".
                // It must be read before s is moved away on the next line.
                key += (k ? "," : "") + *s.key;
                subs.push_back(std::move(s));
            }
            q.key = key;
            q.explanation = g.Sentence(30, 120);
        } else {
            FillSimple(g, q, false);
        }
        // The parent is written first, now that its key is complete.
        if (Status s = writer->AddQuestion(q); !s) return Error{s.error()};
        for (const auto& s : subs) {
            if (Status st = writer->AddSubQuestion(s); !st) return Error{st.error()};
        }
        ++counts.questions;
        counts.subQuestions += static_cast<std::int64_t>(subs.size());
    }
    if (Status s = tx.Commit(); !s) return Error{s.error()};
    return counts;
}

}  // namespace tavlen::mkbank
