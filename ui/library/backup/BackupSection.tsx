// The backup section of the settings window: BACKUP over its description, RESTORE over its own.
import './backup.css';

import { text, type MessageTable } from '../../i18n/translations';
import { handleBackup, handleRestore, type BackupRun } from './backup';

export interface BackupSectionProps {
  translations: Readonly<MessageTable>;
  run?: Omit<BackupRun, 'translations'>;
}

export function BackupSection({ translations: t, run }: BackupSectionProps) {
  return (
    <div className="backup-section">
      <div className="backup-group">
        <button type="button" className="settings-btn backup" onClick={() => { void handleBackup({ ...run, translations: t }); }}>
          {text(t, 'backup')}
        </button>
        <p className="settings-description">{text(t, 'backup_description')}</p>
      </div>
      <div className="backup-group">
        <button type="button" className="settings-btn restore" onClick={() => { void handleRestore({ ...run, translations: t }); }}>
          {text(t, 'restore_backup')}
        </button>
        <p className="settings-description">{text(t, 'restore_description')}</p>
      </div>
    </div>
  );
}
