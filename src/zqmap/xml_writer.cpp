#include "zqmap/xml_writer.h"

#include <libxml/xmlwriter.h>

#include <stdexcept>

namespace zq::zqmap {

namespace {

// libxml2 wants its strings terminated.
const xmlChar* xml(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// The writer fails only when it cannot have memory.
void check(int result) {
  if (result < 0) throw std::runtime_error("the XML writer failed (out of memory)");
}

}  // namespace

struct XmlWriter::Buffer {
  xmlBufferPtr bytes = xmlBufferCreate();
  xmlTextWriterPtr writer = bytes ? xmlNewTextWriterMemory(bytes, 0) : nullptr;
  ~Buffer() {
    if (writer) xmlFreeTextWriter(writer);
    if (bytes) xmlBufferFree(bytes);
  }
};

XmlWriter::XmlWriter(std::string_view root, std::string_view name_space)
    : buffer_(std::make_unique<Buffer>()) {
  if (!buffer_->writer) check(-1);
  check(xmlTextWriterSetIndent(buffer_->writer, 1));
  check(xmlTextWriterSetIndentString(buffer_->writer, BAD_CAST "  "));
  check(xmlTextWriterStartDocument(buffer_->writer, "1.0", "UTF-8", nullptr));
  start(root);
  attribute("xmlns", name_space);
}

XmlWriter::~XmlWriter() = default;

void XmlWriter::start(std::string_view element) {
  check(xmlTextWriterStartElement(buffer_->writer, xml(std::string(element))));
}

void XmlWriter::attribute(std::string_view name, std::string_view value) {
  check(xmlTextWriterWriteAttribute(buffer_->writer, xml(std::string(name)), xml(std::string(value))));
}

void XmlWriter::end() { check(xmlTextWriterEndElement(buffer_->writer)); }

void XmlWriter::element(std::string_view name, std::string_view text) {
  check(xmlTextWriterWriteElement(buffer_->writer, xml(std::string(name)), xml(std::string(text))));
}

std::string XmlWriter::finished() {
  check(xmlTextWriterEndDocument(buffer_->writer));
  check(xmlTextWriterFlush(buffer_->writer));
  return {reinterpret_cast<const char*>(xmlBufferContent(buffer_->bytes)),
          static_cast<std::size_t>(xmlBufferLength(buffer_->bytes))};
}

}  // namespace zq::zqmap
