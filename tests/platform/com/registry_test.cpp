/*
 * Tests the file-backed class registry. Registry reads and writes keys and values in the file set
 * by the registry path. RegistryTree holds the parsed keys together with their text form.
 * RegistryScript applies a set of registrations to a tree and takes them off again. Each
 * RegistryTest gets a fresh file from ComTest, while the tree and script tests work in memory.
 */
#include "platform/com/registry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/com/registry_script.h"
#include "platform/files/paths.h"
#include "tests/platform/com/com_fixture.h"

namespace tarvex::com {
namespace {

// Reads the whole file as raw bytes, so the exact written text can be compared.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RegistryTest : public ComTest {};

TEST_F(RegistryTest, WriteReadAndDelete) {
  Registry registry;
  EXPECT_EQ(registry.Path(), registry_);
  // A missing file reads as no value.
  EXPECT_EQ(registry.GetValue("CLSID\\{X}"), std::nullopt);  // no file yet
  const std::string key = "CLSID\\{0BE35203-8F91-11CE-9DE3-00AA004BB851}";
  ASSERT_TRUE(registry.SetValue(key, "", "Tovelan Control 7.0"));
  ASSERT_TRUE(registry.SetValue(key + "\\InprocServer32", "", "/opt/qelt/libqelt60.so"));
  ASSERT_TRUE(registry.SetValue(key + "\\InprocServer32", "ThreadingModel", "Apartment"));
  ASSERT_TRUE(registry.Update([](RegistryTree& tree) { return tree.CreateKey("Kelm.Tovel7\\Control"); }));

  // Another reader of the same file sees it; names match without regard to case.
  Registry again(registry_);
  // A second Registry on the same path reads what the first wrote, so each change is stored in the
  // file.
  EXPECT_EQ(again.GetValue(key), "Tovelan Control 7.0");
  EXPECT_EQ(again.GetValue("clsid\\{0be35203-8f91-11ce-9de3-00aa004bb851}\\inprocserver32", "THREADINGMODEL"),
            "Apartment");
  EXPECT_TRUE(again.KeyExists("KELM.TOVEL7\\control"));
  RegistryTree tree = again.Read();
  // Top-level keys come back in sorted order; the default value is named by the empty string.
  EXPECT_EQ(tree.SubKeys(""), (std::vector<std::string>{"CLSID", "Kelm.Tovel7"}));
  EXPECT_EQ(tree.ValueNames(key + "\\InprocServer32"), (std::vector<std::string>{"", "ThreadingModel"}));

  // Deleting a class removes it with its subkeys and leaves CLSID in place.
  EXPECT_TRUE(registry.DeleteKey(key));
  // Deleting a key that is already gone answers false.
  EXPECT_FALSE(registry.DeleteKey(key));
  EXPECT_FALSE(registry.KeyExists(key + "\\InprocServer32"));
  EXPECT_TRUE(registry.KeyExists("CLSID"));
  // After a header comment line, each key is written as a bracketed section; keys without values
  // have nothing below their header.
  EXPECT_EQ(FileText(registry_), "; tarvex class registry\n[CLSID]\n[Kelm.Tovel7]\n[Kelm.Tovel7\\Control]\n");
}

TEST(RegistryTreeTest, FileFormRoundTripsAnyText) {
  RegistryTree tree;
  ASSERT_TRUE(tree.SetValue("Kelm.Tovel7\\CLSID\\verb\\0", "", "ﾌﾟﾛﾊﾟﾃｨ(&R), 0, 2"));
  ASSERT_TRUE(tree.SetValue("Odd", "quote\"and\\slash", "line\nbreak\ttab\r\x01 end\"]"));
  ASSERT_TRUE(tree.SetValue("Odd", "empty", ""));
  // A doubled backslash (an empty key part), a line break in a key, and an empty key path are all
  // refused.
  EXPECT_FALSE(tree.SetValue("Bad\\\\Key", "", "x"));
  EXPECT_FALSE(tree.SetValue("Bad\nKey", "", "x"));
  EXPECT_FALSE(tree.SetValue("", "", "x"));
  std::string text = tree.Format();
  // Quotes, backslashes and control characters are written as escapes, so each value stays on one
  // line of the file.
  EXPECT_NE(text.find("\"quote\\\"and\\\\slash\"=\"line\\nbreak\\ttab\\r\\x01 end\\\"]\""), std::string::npos)
      << text;
  RegistryTree back = RegistryTree::Parse(text);
  // Parsing the written text and formatting it again gives the same text.
  EXPECT_EQ(back.Format(), text);
  EXPECT_EQ(back.GetValue("odd", "QUOTE\"AND\\SLASH"), "line\nbreak\ttab\r\x01 end\"]");
  EXPECT_EQ(back.GetValue("Odd", "empty"), "");
  // The key has no default value, so GetValue without a value name finds nothing.
  EXPECT_EQ(back.GetValue("Odd"), std::nullopt);

  // Lines that cannot be read are skipped; the rest is kept.
  RegistryTree damaged = RegistryTree::Parse(
      "[A]\r\n@=\"one\"\r\n\"broken=\"x\"\r\n\"n\"=\"unterminated\n[B\n\"v\"=\"w\"\n[C]\n\"k\"="
      "\"\\q\"\n\"ok\"=\"yes\"\n");
  // A's broken and unterminated lines are dropped, the header [B with its missing bracket adds no
  // key, and in C the value with the unknown escape is dropped while ok is kept.
  EXPECT_EQ(damaged.GetValue("A"), "one");
  EXPECT_EQ(damaged.ValueNames("A"), (std::vector<std::string>{""}));
  EXPECT_FALSE(damaged.KeyExists("B"));
  EXPECT_EQ(damaged.ValueNames("C"), (std::vector<std::string>{"ok"}));
}

TEST(RegistryScriptTest, ForceRemoveKeysAreReplacedAndRemovedWhole) {
  const std::string classKey = "CLSID\\{11111111-2222-3333-4444-555555555555}";
  RegistryScript script;
  // A force-removed key has its old subkeys cleared when the script registers it, and is deleted
  // whole when the script unregisters.
  script.ForceRemoveKey("Kelm.Tovel7.7", "Tovelan Control 7.0")
      .Key("Kelm.Tovel7.7\\CLSID", "{11111111-2222-3333-4444-555555555555}")
      .ForceRemoveKey(classKey, "Tovelan Control 7.0")
      .ForceRemoveKey(classKey + "\\InprocServer32", "%MODULE%")
      .Value(classKey + "\\InprocServer32", "ThreadingModel", "Apartment")
      .Key(classKey + "\\ToolboxBitmap32", "%MODULE%, 1")
      .Key("Shared\\Entry", "ours");

  RegistryTree tree;
  tree.SetValue(classKey + "\\Stale", "", "from an older version");
  tree.SetValue("Shared\\Other", "", "someone else's");
  // %MODULE% is replaced by the given module path, both alone and inside a longer value.
  ASSERT_TRUE(script.Register(tree, "/opt/tarvex/libqelt60.so"));
  // Stale sat under a force-removed key, so registration cleared it.
  EXPECT_FALSE(tree.KeyExists(classKey + "\\Stale"));
  EXPECT_EQ(tree.GetValue(classKey + "\\InprocServer32"), "/opt/tarvex/libqelt60.so");
  EXPECT_EQ(tree.GetValue(classKey + "\\ToolboxBitmap32"), "/opt/tarvex/libqelt60.so, 1");
  EXPECT_EQ(tree.GetValue(classKey + "\\InprocServer32", "ThreadingModel"), "Apartment");

  script.Unregister(tree);
  EXPECT_FALSE(tree.KeyExists("Kelm.Tovel7.7"));
  EXPECT_FALSE(tree.KeyExists(classKey));
  // CLSID is only a parent of the script's keys, so it stays.
  EXPECT_TRUE(tree.KeyExists("CLSID"));
  // Shared\Entry is removed, while Shared stays because Other is still in it.
  EXPECT_FALSE(tree.KeyExists("Shared\\Entry"));
  EXPECT_EQ(tree.GetValue("Shared\\Other"), "someone else's");  // a key that is not empty stays
}

TEST(RegistryPathTest, DefaultsToTheDataFolderAndAnEmptyPathHasNoRegistry) {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "com_registry_path_test";
  files::SetDataFolder(data);
  ResetRegistryPath();
  // With no path set, the registry is com-registry.txt in the data folder.
  EXPECT_EQ(RegistryPath(), data / "com-registry.txt");
  // An empty path turns the registry off: writes fail and reads find nothing.
  SetRegistryPath({});
  Registry none;
  EXPECT_FALSE(none.SetValue("A", "", "b"));
  EXPECT_EQ(none.GetValue("A"), std::nullopt);
  // Restores both defaults so that later tests see the usual paths.
  ResetRegistryPath();
  files::ResetDataFolder();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace
}  // namespace tarvex::com
