/*
 * Checks the filter expressions and sort keys that select and order item records, using six
 * records built in memory. An expression is parsed once into a RecordFilter, which is then asked
 * about each RecordView; a sort key is parsed and handed to sortOrder, which returns positions.
 * Expected results are positions in the fixture's records, so reordering or inserting records
 * there changes what the cases mean. FakeNames stands in for the text files that give numbers
 * their names. Malformed input is checked by message and by the exact span the error points at.
 */
#include "item/RecordFilter.h"
#include "item/RecordSort.h"

#include "item/ItemBytes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// An item of the kind's full length, zeros but for the given fields.
std::string makeItem(int kindCode,
                     std::initializer_list<std::pair<const char*, std::int64_t>> fields) {
    // Lengths for kinds 0 to 4, indexed by the code; higher codes get 57 bytes. A weapon, kind 3,
    // is thus 122 bytes long.
    static const std::size_t kLengths[] = {129, 65, 125, 122, 81};
    std::string item(kindCode < 5 ? kLengths[kindCode] : 57, '\0');
    item[pw::kKindCodeOffset] = static_cast<char>(kindCode);
    // Each name must be one that findField knows, since its result is dereferenced directly.
    for (auto [name, value] : fields)
        pw::writeFieldValue(item, *pw::findField(name), value);
    return item;
}

// The file name comes first here but the bytes come first in pw::RecordView, so views() has to
// swap them.
struct Record {
    std::string file, bytes, name, description;
};

// Names of materials and damage types as a window would keep them; material
// 2 has none.
class FakeNames : public pw::NumberNames {
  public:
    // Looks up the field name together with the number read from the record, so 1 is "Metal" as a
    // material and "Laser" as a damage type. The returned view points into m_names, which is never
    // changed after construction, so it stays valid as long as this object does.
    std::optional<std::string_view> nameView(const pw::FieldSpec& field,
                                             std::string_view record) override {
        const auto found = m_names.find({field.name, pw::readFieldValue(record, field)});
        if (found == m_names.end())
            return std::nullopt;
        return found->second;
    }

  private:
    std::map<std::pair<std::string_view, std::int64_t>, std::string> m_names{
        {{"material", 0}, "Glass"},
        {{"material", 1}, "Metal"},
        {{"damage.type", 4}, "Fire"},
        {{"damage.type", 1}, "Laser"}};
};

class RecordFilterTest : public ::testing::Test {
  protected:
    // The records, by the positions the cases name.
    const std::vector<Record> records = {
        {"00000012.pro",
         makeItem(3, {{"price", 100}, {"weight", 5}, {"material", 1}, {"damage.type", 4}}),
         "Rocket Launcher", "Big tube"},
        {"00000003.pro",
         makeItem(3, {{"price", 50}, {"weight", 12}, {"material", 0}, {"damage.type", 1}}),
         "Combat Knife", "Sharp"},
        {"00000020.pro", makeItem(0, {{"price", 200}, {"weight", 15}, {"material", 2}}),
         "Leather Vest", ""},
        {"00000007.pro", makeItem(5, {{"price", 10}, {"weight", 1}, {"material", 1}}),
         "Rocket Fuel", "the \"best\" fuel"},
        {"broken.pro", std::string(30, '\0'), "", ""}, // too short for any field
        // \xC9 is É in the game's code page; the file name is UTF-8.
        {"\xC3\xA9lan.pro", makeItem(6, {{"price", -5}, {"weight", 5}}), "\xC9lan Key", ""},
    };

    std::vector<pw::RecordView> views() const {
        std::vector<pw::RecordView> views;
        for (const auto& r : records)
            views.push_back({r.bytes, r.file, r.name, r.description});
        return views;
    }

    // Returns the positions of the matching records. The fixture's names are passed along, so
    // conditions such as material=metal can be answered.
    std::set<std::size_t> matching(const std::string& expression) {
        const auto filter = pw::RecordFilter::parse(pw::kItemRecord, expression);
        std::set<std::size_t> found;
        const auto all = views();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (filter.matches(all[i], &names))
                found.insert(i);
        return found;
    }

    // Returns record positions in sorted order: the first element is the position of the record
    // that comes first.
    std::vector<std::size_t> sorted(const std::string& key) {
        const auto all = views();
        return pw::sortOrder(all, pw::parseSortKey(pw::kItemRecord, key));
    }

    FakeNames names;
};

TEST_F(RecordFilterTest, SelectsTheRecordsTheBytesAndNamesSay) {
    // $64 and 0x32 are hex for 100 and 50, the prices of records 0 and 1. 3000000000 is beyond a
    // signed 32-bit number and must not wrap, so every record with a price is below it. Record 4
    // has no readable fields, so even weight!=5 leaves it out, yet its empty name matches name="".
    // The É in an expression is UTF-8 and has to match both the single byte \xC9 in a name and the
    // UTF-8 file name.
    const struct {
        const char* expression;
        std::set<std::size_t> expected;
    } cases[] = {
        {"", {0, 1, 2, 3, 4, 5}},
        {"  ", {0, 1, 2, 3, 4, 5}},
        // Each operator on numbers; hex as the command line takes it.
        {"weight>10", {1, 2}},
        {"weight>=12", {1, 2}},
        {"weight<5", {3}},
        {"weight<=5", {0, 3, 5}},
        {"weight=5", {0, 5}},
        {"weight!=5", {1, 2, 3}},
        {"price=$64", {0}},
        {"price=0x32", {1}},
        {"price<0", {5}},
        {"price<3000000000", {0, 1, 2, 3, 5}},
        {"weight > 10", {1, 2}},
        // All conditions must hold.
        {"kind=weapon weight>10", {1}},
        {"price>=50 price<=100", {0, 1}},
        // The kind by its code or its label, in any letter case.
        {"kind=weapon", {0, 1}},
        {"kind=WEAPON", {0, 1}},
        {"kind=3", {0, 1}},
        {"kind!=weapon", {2, 3, 5}},
        {"kind~EA", {0, 1}},
        // Named numbers by code or name; a number without a name matches no name.
        {"material=metal", {0, 3}},
        {"material=1", {0, 3}},
        {"material!=metal", {1, 2, 5}},
        {"material~ETA", {0, 3}},
        // Another kind's field does not match, != included.
        {"damage.type=fire", {0}},
        {"damage.type!=fire", {1}},
        {"damage.min=0", {0, 1}},
        // Texts ignore letter case, the code page's letters too.
        {"name~rocket", {0, 3}},
        {"name=\"combat knife\"", {1}},
        {"name~\"t k\"", {1}},
        {"name ~ \"COMBAT knife\"", {1}},
        {"name=\"\"", {4}},
        {"name~\xC3\x89LAN", {5}},
        {"name<d", {1, 4}},
        {"description~tube", {0}},
        {"description~\"\\\"best\\\"\"", {3}},
        {"file~0000001", {0}},
        {"file=00000003.PRO", {1}},
        {"file~\xC3\x89", {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(matching(c.expression), c.expected);
    }
}

TEST(RecordFilter, KindIsTheCodeThatChoosesTheBlock) {
    // Bytes 32-34 belong to the kind's 32-bit number but choose nothing: the
    // record is a weapon, with a weapon's fields, as list shows it.
    std::string weapon = makeItem(3, {{"damage.min", 7}});
    // The whole 32-bit number is now 0x01000003, while the code in its last byte is still 3.
    weapon[32] = '\x01';
    const pw::RecordView view{weapon, "w.pro", "", ""};
    for (const char* expression : {"kind=weapon", "kind=3", "kind=weapon damage.min=7"}) {
        SCOPED_TRACE(expression);
        EXPECT_TRUE(pw::RecordFilter::parse(pw::kItemRecord, expression).matches(view, nullptr));
    }
    const std::string key = makeItem(6, {});
    const std::vector<pw::RecordView> views{view, {key, "k.pro", "", ""}};
    // By code the weapon, 3, comes before the key, 6. Sorting by the whole number, 16777219, would
    // put it last.
    EXPECT_EQ(pw::sortOrder(views, pw::parseSortKey(pw::kItemRecord, "kind")),
              (std::vector<std::size_t>{0, 1}));
}

TEST_F(RecordFilterTest, ErrorsNameTheTokenAtFault) {
    // Position and length mark the part of the expression to point at. In "kind=weapon weigth>10"
    // the bad name starts after 12 characters and is 6 long. A bad value marks its whole
    // condition, so "price>abc" gives 0 and 9. An unclosed quote is marked from the quote to the
    // end; in the second such case the escaped quote does not close the text.
    const struct {
        const char* expression;
        const char* message;
        std::size_t position, length;
    } cases[] = {
        {"pricey>5", "unknown field \"pricey\"", 0, 6},
        {"kind=weapon weigth>10", "unknown field \"weigth\"", 12, 6},
        {"price", "\"price\" needs an operator: = != < <= > >= ~", 0, 5},
        {"price 5", "\"price\" needs an operator: = != < <= > >= ~", 0, 5},
        {"price!5", "\"!\" is not an operator: = != < <= > >= ~", 5, 1},
        {"kind=key price>", "\"price>\" needs a value", 9, 6},
        {"price>abc", "\"abc\" is not a number for price", 0, 9},
        {"price>$", "\"$\" is not a number for price", 0, 7},
        {"price~5", "~ needs a text or a number with names; price has none", 0, 7},
        {"material<metal", "\"<\" needs a number for material; \"metal\" is not one", 0, 14},
        {"name~\"rocket", "unclosed quote", 5, 7},
        {"name=\"a\\\"", "unclosed quote", 5, 4},
        {"name=\"a\"b", "a blank must follow the closing quote", 8, 1},
        {"=5", "a field must come before \"=5\"", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        try {
            pw::RecordFilter::parse(pw::kItemRecord, c.expression);
            // Reached only when parse accepts the expression. It does not stop the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const pw::FilterError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.position(), c.position);
            EXPECT_EQ(e.length(), c.length);
        }
    }
}

TEST_F(RecordFilterTest, NamesOfNumbersAreAskedOnlyWhereAConditionNeedsThem) {
    // Record 0 is a metal weapon named "Rocket Launcher", so it satisfies each expression below.
    const auto all = views();
    // The kind's labels and codes need no text file.
    for (const char* expression : {"kind=weapon", "material=1", "name~rocket"}) {
        SCOPED_TRACE(expression);
        const auto filter = pw::RecordFilter::parse(pw::kItemRecord, expression);
        EXPECT_FALSE(filter.usesNumberNames());
        // A null NumberNames is accepted here because no condition compares a number's name.
        EXPECT_TRUE(filter.matches(all[0], nullptr));
    }
    const auto named = pw::RecordFilter::parse(pw::kItemRecord, "kind=weapon material=metal");
    EXPECT_TRUE(named.usesNumberNames());
    // Record 0 passes the kind condition, so the filter reaches material=metal and needs the names
    // it was not given.
    EXPECT_THROW(named.matches(all[0], nullptr), pw::Error);
    // Records the kind condition rules out never reach the names.
    EXPECT_FALSE(named.matches(all[2], nullptr));

    const auto texts =
        pw::RecordFilter::parse(pw::kItemRecord, "file~a description~b name~c price>1");
    EXPECT_TRUE(texts.usesName());
    EXPECT_TRUE(texts.usesDescription());
    std::vector<std::string> columns;
    // A file column has no field to read a name from, so isFile() is tested first. The columns are
    // expected in the order the conditions are written.
    for (const auto& column : texts.columns())
        columns.emplace_back(column.isFile() ? "file" : column.field->name);
    EXPECT_EQ(columns, (std::vector<std::string>{"file", "description", "name", "price"}));
    EXPECT_FALSE(pw::RecordFilter::parse(pw::kItemRecord, "price>1").usesName());
}

TEST_F(RecordFilterTest, SortsByNumbersAndTextsStablyWithMissingFieldsLast) {
    // Record 4 comes last for price in both directions because it has no price, but its empty name
    // is a real text that sorts first, or last with "-". A descending sort is not the ascending
    // one reversed: records 0 and 5 both weigh 5 and stay 0, 5. damage.type sorts by number, so
    // Laser, 1, comes before Fire, 4.
    const struct {
        const char* key;
        std::vector<std::size_t> expected;
    } cases[] = {
        // Numbers as numbers: -5 first, not as its bytes.
        {"price", {5, 3, 1, 0, 2, 4}},
        {"-price", {2, 0, 1, 3, 5, 4}},
        // Records 0 and 5 weigh the same and keep their order both ways.
        {"weight", {3, 0, 5, 1, 2, 4}},
        {"-weight", {2, 1, 0, 5, 3, 4}},
        {"damage.type", {1, 0, 2, 3, 4, 5}},
        {"-damage.type", {0, 1, 2, 3, 4, 5}},
        // Texts ignoring case; É after the letters A-Z.
        {"name", {4, 1, 2, 3, 0, 5}},
        {"-name", {5, 0, 3, 2, 1, 4}},
        {"file", {1, 3, 0, 2, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(sorted(c.key), c.expected);
    }
}

TEST(RecordSortKey, ErrorsNameTheField) {
    // The span counts the leading "-", so the unknown name in "-pricey" starts at 1. An empty key
    // has nothing to mark and gives length 0.
    const struct {
        const char* key;
        const char* message;
        std::size_t position, length;
    } cases[] = {
        {"pricey", "unknown field \"pricey\"", 0, 6},
        {"-pricey", "unknown field \"pricey\"", 1, 6},
        {"-", "a field must follow \"-\"", 0, 1},
        {"", "no field to sort by", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            pw::parseSortKey(pw::kItemRecord, c.key);
            ADD_FAILURE() << "no error";
        } catch (const pw::FilterError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.position(), c.position);
            EXPECT_EQ(e.length(), c.length);
        }
    }
}

} // namespace
