#include "platform/workbook/compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include <memory>

namespace tarvex::workbook::compound {

namespace {

struct Unref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref>;

bool ReadChildren(GsfInfile* storage, Entry& entry) {
  const int count = gsf_infile_num_children(storage);
  for (int i = 0; i < count; ++i) {
    Ref<GsfInput> input(gsf_infile_child_by_index(storage, i));
    if (!input) return false;
    Entry child;
    const char* name = gsf_infile_name_by_index(storage, i);
    child.name = name ? name : "";
    if (GSF_IS_INFILE(input.get()) && gsf_infile_num_children(GSF_INFILE(input.get())) >= 0) {
      child.storage = true;
      gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(input.get()), child.classId.data());
      if (!ReadChildren(GSF_INFILE(input.get()), child)) return false;
    } else {
      const gsf_off_t size = gsf_input_size(input.get());
      if (size < 0) return false;
      child.bytes.resize(static_cast<std::size_t>(size));
      if (size > 0 && !gsf_input_read(input.get(), static_cast<std::size_t>(size),
                                      reinterpret_cast<guint8*>(child.bytes.data()))) {
        return false;
      }
    }
    entry.children.push_back(std::move(child));
  }
  return true;
}

bool WriteChildren(GsfOutfile* storage, const Entry& entry) {
  for (const Entry& child : entry.children) {
    Ref<GsfOutput> output(gsf_outfile_new_child(storage, child.name.c_str(), child.storage));
    if (!output) return false;
    bool written = true;
    if (child.storage) {
      gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(output.get()), child.classId.data());
      written = WriteChildren(GSF_OUTFILE(output.get()), child);
    } else if (!child.bytes.empty()) {
      written = gsf_output_write(output.get(), child.bytes.size(),
                                 reinterpret_cast<const guint8*>(child.bytes.data()));
    }
    if (!gsf_output_close(output.get()) || !written) return false;
  }
  return true;
}

}  // namespace

std::optional<Entry> Read(std::string_view bytes) {
  Ref<GsfInput> source(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                            static_cast<gsf_off_t>(bytes.size()), false));
  if (!source) return std::nullopt;
  GError* error = nullptr;
  Ref<GsfInfile> root(gsf_infile_msole_new(source.get(), &error));
  if (error) g_error_free(error);
  if (!root) return std::nullopt;
  Entry entry;
  entry.storage = true;
  gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(root.get()), entry.classId.data());
  if (!ReadChildren(root.get(), entry)) return std::nullopt;
  return entry;
}

std::optional<std::string> Write(const Entry& root) {
  Ref<GsfOutput> sink(gsf_output_memory_new());
  {
    Ref<GsfOutfile> file(gsf_outfile_msole_new(sink.get()));
    if (!file) return std::nullopt;
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file.get()), root.classId.data());
    const bool written = WriteChildren(file.get(), root);
    if (!gsf_output_close(GSF_OUTPUT(file.get())) || !written) return std::nullopt;
  }
  const gsf_off_t size = gsf_output_size(sink.get());
  const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
  if (size < 0 || (size > 0 && !data)) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace tarvex::workbook::compound
