/*
 * Copies one job under a new name, with check boxes choosing which data goes along. The manage
 * page must call setSourceJob before showing this page, as that is where the job id comes from.
 * The Copy button opens the keyboard, and committing a name runs the copy, stores the box states
 * as the next defaults and goes back a page.
 */
#include "ToolsPages/ToolsViewManageJob_DataCopy.h"

#include "ConfigSettings/JobSettings.h"
#include "Jobs/JobManager.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewManageJob.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{
namespace
{
// The setting is read once, when the page is built. After that the box keeps its own state, and
// commitJobCopy writes it back.
CustomCheckBox* makeBox(const ConfigSettings::SettingsValueBool* remembered)
{
    auto* box = new CustomCheckBox(nullptr);
    box->setChecked(remembered->value());
    return box;
}
} // namespace

ToolsViewManageJob_DataCopy::ToolsViewManageJob_DataCopy(QWidget* parent)
    : ToolsViewPageNonScrolling(parent), m_keyboard(std::make_unique<KeyboardWidget>(QString(), true, nullptr))
{
    m_jobNameLabel = new QLabel(nullptr);
    m_jobNameLabel->setAlignment(Qt::AlignHCenter);
    m_guidelinesBox = makeBox(ConfigSettings::DataManagement::copyGuidelineData());
    m_boundariesBox = makeBox(ConfigSettings::DataManagement::copyBoundaryData());
    m_appliedDataBox = makeBox(ConfigSettings::DataManagement::copyAppliedData());
    m_copyButton = new QuenmarkPushButton(nullptr);
    m_copyButton->setMinimumSize(Quenmark::Common::iconSize());

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch(1);
    // The stretches of 1, 2 and 1 give the button about half the row: 400 pixels split into 100,
    // 200 and 100, if its minimum size allows.
    buttonRow->addWidget(m_copyButton, 2);
    buttonRow->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    // The boxes are a button row each; on the small screen the rows touch to fit under the header.
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(m_jobNameLabel);
    column->addStretch();
    column->addWidget(m_guidelinesBox);
    column->addWidget(m_boundariesBox);
    column->addWidget(m_appliedDataBox);
    column->addStretch();
    column->addLayout(buttonRow);
    column->addStretch();
    auto* outer = new QHBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch();
    outer->addLayout(column);
    outer->addStretch();
    m_contentWidget->setLayout(outer);

    svCheckConnected(connect(m_copyButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewManageJob_DataCopy::copyJob));
    retranslate();
}

ToolsViewManageJob_DataCopy::~ToolsViewManageJob_DataCopy() = default;

QString ToolsViewManageJob_DataCopy::title() const
{
    return tr("Copy", "Pathway text");
}

// The id is what the copy works with; the name is just for show. The boxes stay as the operator
// last left them.
void ToolsViewManageJob_DataCopy::setSourceJob(const QString& id, const QString& name)
{
    m_sourceJobId = id;
    m_jobNameLabel->setText(name);
}

void ToolsViewManageJob_DataCopy::retranslate()
{
    m_guidelinesBox->setText(tr("Guidelines", "setting label"));
    m_boundariesBox->setText(tr("Boundaries", "setting label"));
    m_appliedDataBox->setText(tr("Applied Data", "setting label"));
    m_copyButton->setText(tr("Copy", "button"));
}

void ToolsViewManageJob_DataCopy::copyJob()
{
    m_keyboard->resize(Quenmark::Common::pageSizeWithNarrowBar());
    m_keyboard->setTitle(tr("New Job Name", "keyboard header"));
    // Removes the earlier connection, so that pressing Copy again does not make one typed name
    // start two copies.
    disconnect(m_keyboard.get(), &KeyboardWidget::commitValue, nullptr, nullptr);
    svCheckConnected(
        connect(m_keyboard.get(), &KeyboardWidget::commitValue, this, &ToolsViewManageJob_DataCopy::commitJobCopy));
    m_keyboard->clearText();
    m_keyboard->show();
}

void ToolsViewManageJob_DataCopy::commitJobCopy(const QString& name)
{
    // The boxes are read when the name is committed, not when the keyboard opens. With guidelines
    // and applied data ticked and boundaries clear, copyJob gets true, true, false, true.
    const bool guidelines = m_guidelinesBox->isChecked();
    const bool boundaries = m_boundariesBox->isChecked();
    const bool applied = m_appliedDataBox->isChecked();
    // The guide circles travel with the guidelines.
    QMJM::manager().copyJob(m_sourceJobId, name, guidelines, guidelines, boundaries, applied);
    // Stored at this point and not on each tick, so leaving the page without committing a name
    // keeps the old defaults.
    ConfigSettings::DataManagement::copyGuidelineData()->setValue(guidelines);
    ConfigSettings::DataManagement::copyBoundaryData()->setValue(boundaries);
    ConfigSettings::DataManagement::copyAppliedData()->setValue(applied);
    // The cast gives null for a missing container or one of another kind, and the page then stays
    // where it is.
    if (qobject_cast<ToolsViewManageJob*>(m_container) != nullptr)
        m_container->retreatToPreviousPage(-1);
}

} // namespace ToolsViewWidgets
