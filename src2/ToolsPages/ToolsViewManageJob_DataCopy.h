// Copies one internal job under a new name, with the parts the operator ticks; the ticks are
// remembered for the next copy.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class CustomCheckBox;
class KeyboardWidget;
class QLabel;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewManageJob_DataCopy : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewManageJob_DataCopy(QWidget* parent);
    // Must be defined where KeyboardWidget is a complete type: the unique_ptr member below cannot
    // delete a class that is only forward-declared here.
    ~ToolsViewManageJob_DataCopy() override;
    QString title() const override;

    void setSourceJob(const QString& id, const QString& name);
    // Hands out a reference to the member, not a copy. It must not outlive the page, and it shows
    // the new id as soon as the member changes.
    const QString& sourceJobId() const { return m_sourceJobId; }

    QLabel* jobNameLabel() const { return m_jobNameLabel; }
    CustomCheckBox* guidelinesBox() const { return m_guidelinesBox; }
    CustomCheckBox* boundariesBox() const { return m_boundariesBox; }
    CustomCheckBox* appliedDataBox() const { return m_appliedDataBox; }
    QuenmarkPushButton* copyButton() const { return m_copyButton; }
    // Ownership stays with the page, so callers must not delete the result. It is null whenever
    // m_keyboard holds nothing.
    KeyboardWidget* keyboard() const { return m_keyboard.get(); }

protected slots:
    void retranslate() override;

private slots:
    void copyJob();
    void commitJobCopy(const QString& name);

private:
    QString m_sourceJobId;
    QLabel* m_jobNameLabel;
    CustomCheckBox* m_guidelinesBox;
    CustomCheckBox* m_boundariesBox;
    CustomCheckBox* m_appliedDataBox;
    QuenmarkPushButton* m_copyButton;
    std::unique_ptr<KeyboardWidget> m_keyboard;
};
} // namespace ToolsViewWidgets
