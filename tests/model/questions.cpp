// Asking for answers, numbers and texts, and comparing a table of them at once, listing every difference.
#include "questions.h"

namespace rized::test {
namespace {

template <typename Getter, typename Subject>
int64_t askNumber(Getter getter, Subject subject, uint32_t key)
{
    uint32_t value = kUntouched;
    const RM_STATUS status = getter(subject, key, &value);
    return status == 0 ? value : failed(status);
}

template <typename Getter, typename Subject>
std::string askText(Getter getter, Subject subject, uint32_t id)
{
    std::array<char, 257> room{"untouched"};
    const RM_STATUS status = getter(subject, id, room.data(), 256);
    return status == 0 ? room.data() : "status " + std::to_string(status);
}

template <typename Value>
testing::AssertionResult compare(Value (*ask)(HBA_NAME, uint32_t), HBA_NAME name,
                                 const std::map<uint32_t, Value>& expected)
{
    std::ostringstream differences;
    for (const auto& [key, wanted] : expected) {
        if (const Value got = ask(name, key); got != wanted)
            differences << "\n  " << key << " is " << got << ", not " << wanted;
    }
    return testing::AssertionResult{differences.view().empty()} << differences.str();
}

} // namespace

HBA_NAME firstNicOf(uint8_t adapter)
{
    HBA_NAME name = kNic0;
    name.bytes[3] += adapter;
    return name;
}

Json withTree(const std::string& kind, const Json& options)
{
    return {{"kind", kind}, {"tree", options}};
}

Json withNodes(const std::string& kind, const Json& nodes)
{
    return withTree(kind, {{"nodes", nodes}});
}

int64_t answer(HBA_NAME name, uint32_t tag)
{
    return askNumber(LRM_GetHBAFeature, name, tag);
}

int64_t number(HBA_NAME name, uint32_t id)
{
    return askNumber(TvnGetCNAAttrInt32, name, id);
}

int64_t boardNumber(uint32_t board, uint32_t id)
{
    return askNumber(TvnGetFCAttrInt32ByBoardNum, board, id);
}

std::string text(HBA_NAME name, uint32_t id)
{
    return askText(TvnGetCNAAttrString, name, id);
}

std::string boardText(uint32_t board, uint32_t id)
{
    return askText(TvnGetFCAttrStringByBoardNum, board, id);
}

testing::AssertionResult hasAnswers(HBA_NAME name, const Numbers& expected)
{
    return compare(answer, name, expected);
}

testing::AssertionResult hasNumbers(HBA_NAME name, const Numbers& expected)
{
    return compare(number, name, expected);
}

testing::AssertionResult hasTexts(HBA_NAME name, const Texts& expected)
{
    return compare(text, name, expected);
}

void refresh(HBA_NAME name)
{
    EXPECT_EQ(answer(name, 380), 0);
    EXPECT_EQ(TvnRefreshCNAAttrs(name, 10), 0U);
}

} // namespace rized::test
