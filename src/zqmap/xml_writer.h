#pragma once
// An XML document written to memory with libxml2's text writer, indented: the KML and the CAP
// alert. It escapes what it writes; the texts must be writable as XML (writable_text.h), which
// each writer sees to before it starts.

#include <memory>
#include <string>
#include <string_view>

namespace zq::zqmap {

class XmlWriter {
 public:
  // Begins the document (version 1.0, UTF-8) with its root element in the namespace.
  XmlWriter(std::string_view root, std::string_view name_space);
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;
  ~XmlWriter();

  void start(std::string_view element);
  void attribute(std::string_view name, std::string_view value);
  void end();  // the element started last
  // <name>text</name>
  void element(std::string_view name, std::string_view text);

  // Ends every open element and the document: its bytes.
  std::string finished();

 private:
  struct Buffer;
  std::unique_ptr<Buffer> buffer_;
};

}  // namespace zq::zqmap
