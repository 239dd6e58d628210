// The udev names, from the two scripts.
#include "core/files.h"
#include "model/driver.h"
#include "support/files.h"
#include "support/host.h"

#include <rized/udev_names.h>

#include <filesystem>

namespace rized::test {
namespace {

std::string found(std::string name)
{
    std::array<char, RM_UDEV_NAME_SIZE> value{};
    return find_udev_name(name.data(), value.data()) == 0 ? name + "=" + value.data() : "none";
}

void listPairs(const std::string& lines)
{
    putFile("/tmp/pairs", lines);
    sim::writeScript("/usr/sbin/qvmanager/get_udev_name.pl", "cat /tmp/pairs\n");
}

TEST(UdevNames, TheTableIsFilledOnce)
{
    startOn(adapters({"orvela"}));
    EXPECT_EQ(found("SDB"), "sdb=disk/by-id/scsi-sdb");
    EXPECT_EQ(found("sdz"), "none");
    EXPECT_EQ(found(""), "none");
    EXPECT_EQ(fileText(sim::kScriptLog), "get_udev_name.pl\n");
    EXPECT_THAT(fileText("/usr/sbin/qvmanager/udev.txt"), testing::StartsWith("3sdb:"));
}

TEST(UdevNames, LinesHaveThreeFormsAndABadOneEndsTheList)
{
    startOn(adapters({"orvela"}));
    listPairs("3a:1\n0  b:2\n0c:3\nd:4:5\na:again\nempty:\nlast:no line feed");
    EXPECT_EQ(establish_udev_hash_table(), 0U);
    EXPECT_EQ(found("a") + found("b") + found("0c") + found("d"), "a=1b=20c=3d=4:5");
    EXPECT_EQ(found("empty") + found("last"), "nonenone");

    for (const std::string& bad :
         {std::string{"no colon\n"}, std::string{"0 x y:z\n"}, "long:" + std::string(251, 'v') + "\n"}) {
        listPairs(bad + "after:1\n");
        EXPECT_EQ(establish_udev_hash_table(), 1U);
        EXPECT_EQ(found("after"), "none") << bad;
    }
    listPairs("\nafter:1\n");
    EXPECT_EQ(establish_udev_hash_table(), 1U);
    EXPECT_EQ(found("after"), "after=1") << "an empty line is only reported";
}

TEST(UdevNames, ADeviceNameIsNeitherACommandNorAPath)
{
    startOn(adapters({"orvela"}));
    std::array<char, RM_UDEV_NAME_SIZE> answer{};
    for (const char* name : {"", "sixteen-letters!", "../../x"})
        EXPECT_EQ(get_udev_name(name, answer.data()), 1U) << name;
    EXPECT_EQ(fileText(sim::kScriptLog), "");

    EXPECT_EQ(get_udev_name("a;$(id) b", answer.data()), 0U);
    EXPECT_STREQ(answer.data(), "disk/by-id/scsi-a;$(id) b\n");
    EXPECT_EQ(fileText("/usr/sbin/qvmanager/RMRepository/udev_a;$(id) b.dev"), answer.data());

    std::filesystem::remove("/usr/sbin/qvmanager/get_udev_name");
    EXPECT_EQ(get_udev_name("sdb", answer.data()), 177U);
    std::filesystem::remove_all("/usr/sbin/qvmanager/RMRepository");
    EXPECT_EQ(get_udev_name("sdb", answer.data()), 178U);
}

} // namespace
} // namespace rized::test
