/*
 * Turns plain values for fonts, forms, pages and document information into a finished PDF held in
 * memory. write() builds the object graph in one QPDF: first the composite fonts and forms, whose
 * positions are the indexes pages refer to, then the pages, then the information and language, and
 * last it serialises everything. Font data and page contents arrive already compressed by
 * deflate() and pass through as they are, while form contents arrive plain and are compressed on
 * writing. The only state shared between steps is that QPDF object and the object handles made
 * from it.
 */
#include "report/pdf/pdf_file.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <zlib.h>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quillmark::pdf::file {

// The result is a zlib stream, header and checksum included, which is what the FlateDecode filter
// expects. Empty data still gives a short valid stream, because compressBound is above zero even
// then.
std::string deflate(const std::string &data)
{
    // compressBound gives the worst case, so the output always fits; compress2 reads the buffer's
    // capacity from size and overwrites it with the length really used.
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(&out[0]), &size, reinterpret_cast<const Bytef *>(data.data()),
                  uLong(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress a stream");
    // Cuts off the unused tail; without this the stream would end in zero bytes that are not part
    // of the compressed data.
    out.resize(size);
    return out;
}

namespace {

// A stream of data compressed by deflate(), which qpdf writes as it is: it compresses only
// streams that are not compressed yet.
QPDFObjectHandle deflatedStream(QPDF &pdf, const std::string &data)
{
    // The filter has to be named along with the data, since qpdf cannot tell that the bytes are
    // compressed; the null means there are no decode parameters.
    QPDFObjectHandle stream = pdf.newStream();
    stream.replaceStreamData(data, QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
    return stream;
}

// `name` includes the leading slash, as qpdf's names do. Each call adds a new object, so write()
// keeps the handle and reuses it for later pages.
QPDFObjectHandle standardFont(QPDF &pdf, const char *name)
{
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName(name));
    font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    return pdf.makeIndirectObject(font);
}

// Adds the font's objects to `pdf` and returns the Type0 font dictionary.
QPDFObjectHandle compositeFont(QPDF &pdf, const CompositeFont &font)
{
    QPDFObjectHandle program = deflatedStream(pdf, font.program);
    // Length1 is the size of the font program after decompression, so it has to come from the
    // caller: the data here is already compressed.
    program.getDict().replaceKey("/Length1",
                                 QPDFObjectHandle::newInteger(static_cast<long long>(font.programLength)));

    QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
    for (const long value : font.boundingBox)
        bbox.appendItem(QPDFObjectHandle::newInteger(value));
    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
    // The same name, subset tag included, goes into the descriptor, the CIDFont and the Type0
    // font; the three have to agree.
    descriptor.replaceKey("/FontName", QPDFObjectHandle::newName("/" + font.name));
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(4)); // symbolic: glyphs outside Latin
    descriptor.replaceKey("/FontBBox", bbox);
    descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newInteger(0));
    descriptor.replaceKey("/Ascent", QPDFObjectHandle::newInteger(font.ascent));
    descriptor.replaceKey("/Descent", QPDFObjectHandle::newInteger(font.descent));
    // The ascent stands in for the height of capitals, as CompositeFont carries no separate value
    // for it.
    descriptor.replaceKey("/CapHeight", QPDFObjectHandle::newInteger(font.ascent));
    descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
    descriptor.replaceKey("/FontFile2", program);

    // Widths: CIDs are consecutive from 0, so one run "0 [w0 w1 ...]" lists them all; a whole width
    // is written as an integer, any other with three decimals.
    QPDFObjectHandle run = QPDFObjectHandle::newArray();
    // For example, widths of 278 and 556.5 give the run [278 556.5], and the finished entry is [0
    // [278 556.5]].
    for (const double width : font.widths) {
        if (width == std::round(width))
            run.appendItem(QPDFObjectHandle::newInteger(std::llround(width)));
        else
            run.appendItem(QPDFObjectHandle::newReal(width, 3, true));
    }
    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    widths.appendItem(QPDFObjectHandle::newInteger(0));
    widths.appendItem(run);

    // Adobe-Identity-0 says that the CIDs follow no published character collection, which goes
    // with the Identity-H encoding below.
    QPDFObjectHandle systemInfo = QPDFObjectHandle::newDictionary();
    systemInfo.replaceKey("/Registry", QPDFObjectHandle::newString("Adobe"));
    systemInfo.replaceKey("/Ordering", QPDFObjectHandle::newString("Identity"));
    systemInfo.replaceKey("/Supplement", QPDFObjectHandle::newInteger(0));

    QPDFObjectHandle cidFont = QPDFObjectHandle::newDictionary();
    cidFont.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    cidFont.replaceKey("/Subtype", QPDFObjectHandle::newName("/CIDFontType2"));
    cidFont.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + font.name));
    cidFont.replaceKey("/CIDSystemInfo", systemInfo);
    cidFont.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
    // The font numbers its CIDs itself, so this map is what leads from a CID to a glyph of the
    // embedded program.
    cidFont.replaceKey("/CIDToGIDMap", deflatedStream(pdf, font.cidToGid));
    cidFont.replaceKey("/W", widths);

    QPDFObjectHandle type0 = QPDFObjectHandle::newDictionary();
    type0.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    type0.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
    type0.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + font.name));
    // With Identity-H each two-byte code in a page's string is the CID itself, so the codes in the
    // contents must match the order of `widths` and `cidToGid`.
    type0.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
    QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
    descendants.appendItem(pdf.makeIndirectObject(cidFont));
    type0.replaceKey("/DescendantFonts", descendants);
    type0.replaceKey("/ToUnicode", deflatedStream(pdf, font.toUnicode));
    return pdf.makeIndirectObject(type0);
}

} // namespace

// `pages` is used up: every content and overlay string is empty afterwards, while the resource
// maps stay. An index outside `fonts` or `forms` throws std::out_of_range.
std::string write(const std::vector<CompositeFont> &fonts, const std::vector<Form> &forms,
                  std::vector<Page> &&pages, const std::string &mediaBox, const Information &information)
{
    QPDF pdf;
    pdf.emptyPDF();
    std::vector<QPDFObjectHandle> fontObjects;
    for (const CompositeFont &font : fonts)
        fontObjects.push_back(compositeFont(pdf, font));
    std::vector<QPDFObjectHandle> formObjects;
    for (const Form &form : forms) {
        // Form content is given plain, without a filter, so that the writer compresses it.
        QPDFObjectHandle object = pdf.newStream(form.content);
        QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
        for (const long value : form.boundingBox)
            bbox.appendItem(QPDFObjectHandle::newInteger(value));
        object.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        object.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        object.getDict().replaceKey("/BBox", bbox);
        formObjects.push_back(object);
    }
    // Made when a page first names them and shared by the pages after it, so a standard font that
    // no page uses is left out of the file.
    std::optional<QPDFObjectHandle> regular;
    std::optional<QPDFObjectHandle> bold;

    QPDFObjectHandle pageTree = pdf.getRoot().getKey("/Pages");
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    // Parsing the text keeps the numbers just as the caller wrote them: "0 0 595.28 842" becomes
    // [0 0 595.28 842].
    const QPDFObjectHandle box = QPDFObjectHandle::parse("[" + mediaBox + "]");
    for (Page &page : pages) {
        QPDFObjectHandle fontResources = QPDFObjectHandle::newDictionary();
        for (const auto &[name, font] : page.fonts) {
            if (font == kHelvetica) {
                if (!regular)
                    regular = standardFont(pdf, "/Helvetica");
                fontResources.replaceKey(name, *regular);
            } else if (font == kHelveticaBold) {
                if (!bold)
                    bold = standardFont(pdf, "/Helvetica-Bold");
                fontResources.replaceKey(name, *bold);
            } else {
                // Only the two negative constants are handled above; any other negative value
                // turns into a huge index, which at() rejects.
                fontResources.replaceKey(name, fontObjects.at(std::size_t(font)));
            }
        }
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fontResources);
        if (!page.forms.empty()) {
            QPDFObjectHandle formResources = QPDFObjectHandle::newDictionary();
            for (const auto &[name, form] : page.forms)
                formResources.replaceKey(name, formObjects.at(std::size_t(form)));
            resources.replaceKey("/XObject", formResources);
        }
        QPDFObjectHandle pageObject = QPDFObjectHandle::newDictionary();
        pageObject.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        pageObject.replaceKey("/Parent", pageTree);
        pageObject.replaceKey("/MediaBox", box);
        pageObject.replaceKey("/Resources", resources);
        if (page.overlay.empty()) {
            pageObject.replaceKey("/Contents", deflatedStream(pdf, page.content));
        } else {
            // Readers run the streams of an array one after another as a single content stream, so
            // the overlay is drawn on top and starts with the graphics state the page's content
            // left behind.
            QPDFObjectHandle contents = QPDFObjectHandle::newArray();
            contents.appendItem(deflatedStream(pdf, page.content));
            contents.appendItem(deflatedStream(pdf, page.overlay));
            pageObject.replaceKey("/Contents", contents);
            std::string().swap(page.overlay);
        }
        // Swapping with a temporary frees the memory at once, where clear() may keep the capacity;
        // otherwise a long report would be held twice until the end.
        std::string().swap(page.content);
        kids.appendItem(pdf.makeIndirectObject(pageObject));
    }
    // The tree is flat: every page hangs directly from the root node, so the count is simply the
    // number of pages. Both entries replace those of the empty document.
    pageTree.replaceKey("/Kids", kids);
    pageTree.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(pages.size())));

    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    // The list holds pointers to the texts, so none is copied just to be tested for being empty.
    for (const auto &[key, value] :
         {std::pair{"/Title", &information.title}, std::pair{"/Author", &information.author},
          std::pair{"/Subject", &information.subject}, std::pair{"/Creator", &information.creator}}) {
        if (!value->empty())
            info.replaceKey(key, QPDFObjectHandle::newUnicodeString(*value));
    }
    if (!info.getKeys().empty())
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
    // The language belongs to the document catalog, not to the information dictionary.
    if (!information.language.empty())
        pdf.getRoot().replaceKey("/Lang", QPDFObjectHandle::newUnicodeString(information.language));

    // The settings have to be made before write(), and the buffer can be fetched only after it.
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setCompressStreams(true);
    // Packs objects that are not streams, such as the page and font dictionaries, into compressed
    // object streams, which need PDF 1.5.
    writer.setObjectStreamMode(qpdf_o_generate);
    // The file identifier is made from the content, so the same report gives the same bytes.
    writer.setDeterministicID(true);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char *>(buffer->getBuffer()), buffer->getSize());
}

} // namespace quillmark::pdf::file
