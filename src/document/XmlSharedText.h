#pragma once

// Values read from a file share its decoded text instead of holding one allocation each: the
// reader hands out slices of the one buffer, and tearing a tree down gives the references
// back in bulk. Both count the references of QString's shared data directly, so that a
// file's hundreds of thousands of values cost no atomic operation each; that data's layout
// is fixed for all of Qt 6.

#include <QString>

#include <new>

namespace tv::sharedtext {

// Makes QStrings that are slices of one text.
class Slicer
{
public:
    explicit Slicer(QString &text) : m_text(text) {}
    // The slices' references are added to the text's count in one go. Until then the count
    // carries a bias, so that slices freed on an error cannot take it to zero; the text
    // itself outlives the slicer and keeps its own reference.
    ~Slicer()
    {
        if (m_biased)
            m_text.data_ptr().d_ptr()->ref_.fetchAndAddOrdered(m_slices - Bias);
    }
    Slicer(const Slicer &) = delete;
    Slicer &operator=(const Slicer &) = delete;

    // [begin, end) of the text as a QString. Writes a NUL at end, as every QString keeps one
    // after its characters, so end must be a character that no slice or later reading needs.
    QString slice(char16_t *begin, char16_t *end)
    {
        QString::DataPointer &whole = m_text.data_ptr();
        if (begin == end || !whole.d_ptr() || m_slices == MaxSlices)
            return QStringView(begin, end - begin).toString();
        if (!m_biased) {
            whole.d_ptr()->ref_.fetchAndAddRelaxed(Bias);
            m_biased = true;
        }
        ++m_slices;
        *end = u'\0';
        return QString(QString::DataPointer(whole.d_ptr(), begin, end - begin));
    }

private:
    static constexpr int Bias = 1 << 30;
    static constexpr int MaxSlices = 1 << 29;

    QString &m_text;
    bool m_biased = false;
    int m_slices = 0;
};

// Empties QStrings that are about to be destroyed; runs of strings sharing one buffer give
// their references back in one step.
class Releaser
{
public:
    Releaser() = default;
    ~Releaser() { flush(); }
    Releaser(const Releaser &) = delete;
    Releaser &operator=(const Releaser &) = delete;

    void release(QString &text) noexcept
    {
        QArrayData *data = text.data_ptr().d_ptr();
        if (!data)
            return; // null, or static text
        if (data == m_data && m_dropped < MaxDropped) {
            // Forget this reference without counting down; flush() counts it.
            new (&text.data_ptr()) QString::DataPointer();
            ++m_dropped;
            return;
        }
        flush();
        m_anchor = std::move(text); // one ordinary reference keeps the buffer alive meanwhile
        m_data = data;
    }

private:
    void flush() noexcept
    {
        if (m_dropped > 0)
            m_data->ref_.fetchAndSubOrdered(m_dropped);
        m_dropped = 0;
        m_data = nullptr;
        m_anchor = QString();
    }

    static constexpr int MaxDropped = 1 << 30;

    QString m_anchor;
    QArrayData *m_data = nullptr;
    int m_dropped = 0;
};

} // namespace tv::sharedtext
