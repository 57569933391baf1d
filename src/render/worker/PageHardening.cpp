#include "render/worker/PageHardening.h"

#include "render/worker/LibXml.h"

#include <libxml/HTMLtree.h>
#include <libxml/parserInternals.h>

#include <vector>

namespace tv {
const char contentSecurityPolicy[] =
    "default-src 'none'; img-src file: data:; style-src 'unsafe-inline' file:";

namespace {

using namespace libxml;

// The page's <html> element, the only thing at the top of the page besides a document type
// and comments; a page of another shape is moved into the body of a new one, so that nothing
// comes before the policy.
xmlNodePtr ensureHtmlRoot(xmlDocPtr page)
{
    xmlNodePtr html = nullptr;
    bool alone = true;
    for (xmlNodePtr node = page->children; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            if (html == nullptr && hasName(node, "html"))
                html = node;
            else
                alone = false;
        } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            alone &= xmlIsBlankNode(node) != 0;
        } else if (node->type != XML_DTD_NODE && node->type != XML_COMMENT_NODE) {
            alone = false;
        }
    }
    if (html != nullptr && alone)
        return html;

    xmlNodePtr newHtml = xmlNewDocNode(page, nullptr, xml("html"), nullptr);
    xmlNodePtr body = xmlNewDocNode(page, nullptr, xml("body"), nullptr);
    xmlAddChild(newHtml, body);
    xmlNodePtr node = page->children;
    while (node != nullptr) {
        xmlNodePtr next = node->next;
        if (node->type != XML_DTD_NODE) {
            xmlUnlinkNode(node);
            xmlAddChild(body, node);
        }
        node = next;
    }
    xmlAddChild(reinterpret_cast<xmlNodePtr>(page), newHtml);
    return newHtml;
}

void insertFirst(xmlNodePtr parent, xmlNodePtr child)
{
    if (parent->children != nullptr)
        xmlAddPrevSibling(parent->children, child);
    else
        xmlAddChild(parent, child);
}

} // namespace

// Markup of the style sheet's own goes into the tree, where the page's policy comes first; a
// browser reads CDATA, processing instructions and comments as markup of its own, so they go.
void escapeAllText(xmlDocPtr page)
{
    std::vector<xmlNodePtr> dropped;
    xmlNodePtr node = page->children;
    while (node != nullptr) {
        if (node->type == XML_TEXT_NODE && node->name == xmlStringTextNoenc)
            node->name = xmlStringText;
        // Written as escaped text, which is what the style sheet's CDATA meant.
        if (node->type == XML_CDATA_SECTION_NODE) {
            node->type = XML_TEXT_NODE;
            node->name = xmlStringText;
        }
        if (node->type == XML_PI_NODE || node->type == XML_COMMENT_NODE ||
            node->type == XML_DTD_NODE)
            dropped.push_back(node);
        // A refresh would take the viewer to another page, which no policy stops.
        if (hasName(node, "meta")) {
            xmlChar *equiv = xmlGetProp(node, xml("http-equiv"));
            if (equiv != nullptr && xmlStrcasecmp(equiv, xml("refresh")) == 0)
                dropped.push_back(node);
            xmlFree(equiv);
        }
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            node = node->children;
            continue;
        }
        while (node != nullptr && node->next == nullptr) {
            node = node->parent;
            if (node == reinterpret_cast<xmlNodePtr>(page))
                node = nullptr;
        }
        if (node != nullptr)
            node = node->next;
    }
    for (xmlNodePtr gone : dropped) {
        if (reinterpret_cast<xmlNodePtr>(page->intSubset) == gone)
            page->intSubset = nullptr;
        xmlUnlinkNode(gone);
        xmlFreeNode(gone);
    }
}

bool rawTextEndsEarly(xmlDocPtr page)
{
    std::vector<xmlNodePtr> pending{xmlDocGetRootElement(page)};
    while (!pending.empty()) {
        xmlNodePtr node = pending.back();
        pending.pop_back();
        if (node == nullptr || node->type != XML_ELEMENT_NODE)
            continue;
        if (hasName(node, "script") || hasName(node, "style")) {
            xmlChar *text = xmlNodeGetContent(node);
            const bool ends = text != nullptr && xmlStrstr(text, xml("</")) != nullptr;
            xmlFree(text);
            if (ends)
                return true;
            continue;
        }
        for (xmlNodePtr child = node->children; child != nullptr; child = child->next)
            pending.push_back(child);
    }
    return false;
}

void insertPolicyAndBase(xmlDocPtr page, const QByteArray &baseUrl, bool htmlMethod,
                         const xmlChar *encoding)
{
    xmlNodePtr html = ensureHtmlRoot(page);
    xmlNodePtr head = html->children;
    while (head != nullptr && !hasName(head, "head"))
        head = head->next;
    if (head == nullptr)
        head = xmlNewDocNode(page, html->ns, xml("head"), nullptr);
    else
        xmlUnlinkNode(head);
    insertFirst(html, head);
    // The serialiser would put its Content-Type first; it leaves one it finds in place.
    if (htmlMethod)
        htmlSetMetaEncoding(page, encoding != nullptr ? encoding : xml("UTF-8"));

    xmlNodePtr base = xmlNewDocNode(page, head->ns, xml("base"), nullptr);
    xmlNewProp(base, xml("href"), xml(baseUrl.constData()));
    insertFirst(head, base);
    xmlNodePtr policy = xmlNewDocNode(page, head->ns, xml("meta"), nullptr);
    xmlNewProp(policy, xml("http-equiv"), xml("Content-Security-Policy"));
    xmlNewProp(policy, xml("content"), xml(contentSecurityPolicy));
    insertFirst(head, policy);
}

} // namespace tv
