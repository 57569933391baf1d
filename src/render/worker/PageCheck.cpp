/*
 * Parses a finished page with Gumbo, an HTML5 parser, and decides whether it may be shown. It
 * first checks the page's shape: the first element inside <html> must be <head>, and the head's
 * first element must be a meta carrying exactly the Content-Security-Policy that PageHardening
 * inserts, written in the page's own bytes. It then visits every node depth-first with an explicit
 * stack, refusing any meta refresh and any <base> other than one whose href equals baseUrl. An
 * empty reason means the page passed.
 */
#include "render/worker/PageCheck.h"

#include "render/worker/PageHardening.h"

#include <gumbo.h>

#include <cstring>
#include <memory>
#include <vector>

namespace tv {
namespace {

struct OutputDeleter
{
    void operator()(GumboOutput *output) const
    {
        // The output is freed with the same default options it was parsed with.
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

const char *attribute(const GumboNode *node, const char *name)
{
    const GumboAttribute *found = gumbo_get_attribute(&node->v.element.attributes, name);
    return found != nullptr ? found->value : nullptr;
}

bool sameIgnoringCase(const char *a, const char *b)
{
    // Only the attribute's value is trimmed, so " refresh " matches "refresh"; a missing attribute
    // (nullptr) never matches.
    return a != nullptr && QByteArray(a).trimmed().compare(QByteArray(b), Qt::CaseInsensitive) == 0;
}

bool isElement(const GumboNode *node, GumboTag tag)
{
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

// The first element among the children, skipping whitespace and comments; nullptr when
// something else (text, nothing) comes first.
const GumboNode *firstElement(const GumboVector &children)
{
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT)
            return child;
        if (child->type != GUMBO_NODE_WHITESPACE && child->type != GUMBO_NODE_COMMENT)
            return nullptr;
    }
    return nullptr;
}

} // namespace

QString unsafePageReason(const QByteArray &page, const QByteArray &baseUrl)
{
    const std::unique_ptr<GumboOutput, OutputDeleter> output(gumbo_parse_with_options(
        &kGumboDefaultOptions, page.constData(), std::size_t(page.size())));
    if (!output)
        return QStringLiteral("it cannot be read as a page");

    const GumboNode *html = output->root;
    // Text other than whitespace before the head makes firstElement return nullptr, so such a page
    // is refused below.
    const GumboNode *head = firstElement(html->v.element.children);
    const GumboNode *policy = head != nullptr && isElement(head, GUMBO_TAG_HEAD)
                                  ? firstElement(head->v.element.children)
                                  : nullptr;
    if (policy == nullptr || !isElement(policy, GUMBO_TAG_META) ||
        !sameIgnoringCase(attribute(policy, "http-equiv"), "Content-Security-Policy") ||
        qstrcmp(attribute(policy, "content"), contentSecurityPolicy) != 0 ||
        (policy->parse_flags & GUMBO_INSERTION_BY_PARSER) != 0)
        return QStringLiteral("its security policy does not come first");

    // Without recursion: a page may nest deeply.
    std::vector<const GumboNode *> pending{output->document};
    // Counts every <base> met, so a second one is refused even when its href matches.
    int bases = 0;
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        const GumboVector *children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            if (isElement(node, GUMBO_TAG_META) &&
                sameIgnoringCase(attribute(node, "http-equiv"), "refresh"))
                return QStringLiteral("it would take the viewer to another page");
            if (isElement(node, GUMBO_TAG_BASE)) {
                const char *href = attribute(node, "href");
                // The href must equal baseUrl byte for byte.
                if (++bases > 1 || href == nullptr || baseUrl != href)
                    return QStringLiteral("it names another base for its links");
            }
            children = &node->v.element.children;
        }
        if (children != nullptr) {
            // Children are pushed last to first, so the first child is popped next and the walk
            // keeps document order.
            for (unsigned i = children->length; i > 0; --i)
                pending.push_back(static_cast<const GumboNode *>(children->data[i - 1]));
        }
    }
    return QString();
}

} // namespace tv
