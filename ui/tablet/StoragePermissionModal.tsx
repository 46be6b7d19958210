// Covers the page while android refuses the all-files access: it holds back pointer and touch
// input only (keys and loading go on); no close control, the backdrop ignores touches.
import { text, type MessageTable } from '../i18n/translations';

export function StoragePermissionModal({ translations: t, onRequest }: { translations: MessageTable; onRequest: () => void }) {
  return (
    <div className="storage-permission-modal-backdrop">
      <div className="storage-permission-modal" role="alertdialog" aria-labelledby="storage-permission-title">
        <div className="storage-icon-container"><i className="bi bi-folder-check" /></div>
        <h2 id="storage-permission-title">{text(t, 'storage_permission_title', 'Tam Dosya Erişimi Gerekli')}</h2>
        <p>{text(t, 'storage_permission_text', "Şarkı klasörlerinizi tarayabilmemiz ve listeleri yükleyebilmemiz için Android sistem ayarlarından 'Tüm dosyalara erişim' izni vermeniz gerekmektedir.")}</p>
        <button type="button" className="grant-permission-btn" onClick={onRequest}>
          <i className="bi bi-shield-lock-fill" />
          {text(t, 'storage_permission_btn', 'Ayarlara Git ve İzin Ver')}
        </button>
        <p className="permission-help-text">
          {text(t, 'storage_permission_hint', 'Not: Bu izin olmadan harici disk veya belleklerdeki şarkı klasörlerine erişilemez.')}
        </p>
      </div>
    </div>
  );
}
