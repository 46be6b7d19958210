// The Turkish books.
import {
  b, bullets, C, folderIcon, icon, keys, lines, note, numbered, S, screenIconLines, T, type LanguageBookSource,
} from '../authoring';

const prompterKeys = keys(
  ['A Kısayolu:', 'Otomatik sayfa kaydırmayı başlatır veya durdurur.'],
  ['Alt+A Kısayolu:', 'Sözleri en başa geri getirir.'],
  ['A + (+):', 'A basılıyken + ile sahnede kaydırma hızını artırır (0,5 adımlarla, en çok 10).'],
  ['A + (-):', 'A basılıyken - ile hızı azaltır (0,5 adımlarla, en az 1).'],
);

const filterKeys = lines(
  keys(
    ['Alt+F:', 'Seçilen kriterlere göre filtreler.'],
    ['Tab tuşu (Aşağı):', 'Ton → Ritim → Tempo → Grup'],
    ['Shift+Tab tuşu (Yukarı):', 'Grup → Tempo → Ritim → Ton'],
  ),
  'Bu tuşlarla filtre kategorileri arasında gezinirsiniz.',
);

const gainModes = (open: string) => lines(
  open,
  `${b('LİSTE modu:')} klasördeki tüm ses dosyaları işlenir: ANALİZ ile ölçülür, hedef dB seviyesi belirlenir, ardından UYGULA ve KAYDET ile her dosya bu seviyeye getirilir.`,
  `${b('ŞARKI modu:')} her şarkının ses seviyesi, 3 bant EQ ayarı, transpoze ses yüksekliği ve çalma hızı tek tek ayarlanıp kaydedilir ve her açılışta geri gelir.`,
);

export const tr: LanguageBookSource = {
  desktop: {
    intro: {
      title: 'lyrovane Nedir?',
      sections: [
        S('Açıklama', `${b('lyrovane')}, solistler, klavyeciler ve hem çalıp hem söyleyen müzisyenler için bir sahne asistanıdır. Söz ve ses dosyalarınızı tek yerde tutar, saniyeler içinde önünüze getirir.`),
        S('Desteklenen Formatlar', keys(['Müzik:', 'MP3, WAV, FLAC, M4A, AAC, OGG'], ['Metin:', '.TXT (Metin dosyaları)'])),
        S('Dil Desteği', 'Arayüz on bir dilde eksiksiz kullanılabilir: Türkçe, İngilizce, Çince, Rusça, Hintçe, İspanyolca, Almanca, Fransızca, Felemenkçe, Portekizce ve Arapça.'),
      ],
    },
    start: {
      title: 'Başlangıç',
      sections: [
        S('İlk Kurulum', `İlk kullanımda sol paneldeki klasör simgesine ${folderIcon()} tıklayarak söz klasörünüzü (sözler modunda) ve şarkı klasörünüzü (şarkılar modunda) tanımlayın. Bunu yalnızca bir kez yaparsınız: lyrovane iki yolu da hatırlar ve her açılışta yükler.`),
        S('Repertuvar Mantığı', 'Her kütüphane, alt klasörleri olan tek bir ana klasördür. Alt klasörleri türe (Pop, Rock, Caz) ya da mekâna göre adlandırıp sözleri içlerinde tutun. Alt klasörlerin de alt klasörleri olabilir: örneğin bir Slow klasörü Caz, Bossanova, Bolero ve Chillout klasörlerini barındırabilir.'),
        T('Klasör adlarının başına 01, 02 gibi numaralar koyarak listedeki sıralarını belirleyin.'),
      ],
    },
    'lyrics-songs': {
      title: 'Sözler ve Şarkılar',
      sections: [
        S('SÖZLER', 'Sözler modunda sol panelde repertuvar klasörleriniz bulunur. Yukarı ve Aşağı oklarla aralarında gezinir, Sağ ok ile klasörü açar, Sol ok ile kapatırsınız. Etkin satırın sözleri sağ panelde görünür.'),
        S('ŞARKILAR', 'Şarkılar modu da aynı şekilde çalışır: klasörlerde ok tuşlarıyla gezinirsiniz; sağ panel etkin şarkıya bağlı sözleri gösterir.'),
        T('Ekrandan uzun sözler: sağ paneli Alt ve Yukarı/Aşağı oklarla ya da AltGr ve Yukarı/Aşağı oklarla kaydırın.'),
      ],
    },
    shortcuts: {
      title: 'Klavye Kısayolları',
      sections: [
        S('Gezinme', lines(
          keys(
            ['1:', 'Sözler Modu'],
            ['2:', 'Şarkılar Modu'],
            ['3:', 'Arama Kutusuna Odaklan'],
            ['4:', 'Arama Filtrelerini Aç'],
            ['5:', '5 numaralı kutudaki ek sesi çal/durdur (sayısal tuş takımı, ek sesler paneli açıkken)'],
            ['6:', '6 numaralı kutudaki ek sesi çal/durdur'],
            ['7:', '7 numaralı kutudaki ek sesi çal/durdur'],
            ['8:', '8 numaralı kutudaki ek sesi çal/durdur'],
            ['9:', '9 numaralı kutudaki ek sesi çal/durdur'],
            ['ENTER:', ''],
          ),
          numbered(
            'Sözleri ok tuşlarıyla okumak için Sağ Panele geç.',
            'Sol Panele geri dön.',
            'Kriterleri yazdıktan sonra arama sonuçlarını listele (Masaüstü).',
          ),
          keys(
            ['ESC:', 'Açık panelleri (arama, filtreleme, EQ, ek bilgiler, ek sesler, ses kalibrasyonu) her basışta bir tane olmak üzere kapatır.'],
            ['Ok Tuşları:', 'Sol panelde klasör ve dosyalar arasında gezinir; ENTER sonrası sağ panelde sözleri okutur.'],
            ['Sağ Ok:', 'Klasöre gir.'],
            ['Sol Ok:', 'Klasörden çık.'],
            ['Alt+Yukarı/Aşağı Ok:', 'Söz sayfasını yukarı/aşağı kaydır'],
            ['AltGr+Yukarı/Aşağı Ok:', 'Söz sayfasını yukarı/aşağı kaydır'],
          ),
        )),
        S('Sol Menüyü Aç / Kapat', keys(['M veya m Kısayolu:', 'Sol paneli gizler ve gösterir.'])),
        S('Otomatik Sayfa Kaydırma', prompterKeys),
        S('Filtreleme', filterKeys),
        S('Çalma Kontrolleri', keys(
          ['Space:', 'Çal/Durdur/Devam Et'],
          ['R:', 'Şarkıyı Baştan Çal'],
          ['F:', 'Çalan Şarkıyı Listede Bul'],
          ['P:', 'Liste Otomatik Çalma'],
          ['Alt+P:', 'Potbori Otomatik Çalma'],
        )),
        S('SES-TON-EK BİLGİ', keys(
          ['E:', 'EQ Paneli'],
          ['V:', 'Ses Kalibrasyonu'],
          ['S:', 'Ek Sesler (Sampler)'],
          ['i / I:', 'Ek Bilgi panelini Aç/Kapat'],
          ['Alt+(+/-):', 'Transpoze (her basışta bir yarım ses, yukarı veya aşağı en çok 6)'],
          ['H/Y/HY:', 'Hız Kontrolleri (H hızlandırır, Y yavaşlatır, 0,05 adımlarla 0,5x ile 2,0x arasında; H ve Y birlikte: 1,0x)'],
          ['(+)/(-):', 'Genel Ses (5 adımlarla, 0 ile 100 arasında)'],
        )),
        S('Düzenleme', keys(
          ['T:', 'Şarkıya Söz Bağla'],
          ['Alt+T:', 'Metin Editörü'],
        )),
      ],
    },
    prompter: {
      title: 'Prompter (Sayfa Kaydırma)',
      sections: [
        S('Açıklama', 'Performans sırasında sözler kendiliğinden, yumuşakça yukarı kayar.'),
        S('Nasıl Kullanılır', lines(
          'Ayarların Prompter (Sayfa Kaydırma) bölümünde sayfa kaydırma varsayılan olarak açıktır (bir onay kutusuyla kapatılır); hızını orada 1 ile 10 arasında, 0,5 adımlarla belirleyip kaydedin.',
          '',
          keys(
            ['A Kısayolu:', 'Kaydırmayı başlatır; A tuşuna yeniden basınca durur.'],
            ['Alt+A Kısayolu:', 'Sözleri anında en başa getirir.'],
            ['A + (+):', 'Performans sırasında hızı artırır.'],
            ['A + (-):', 'Performans sırasında hızı azaltır.'],
          ),
        )),
      ],
    },
    search: {
      title: 'Arama Ve Filtreleme',
      sections: [
        S('Açıklama', lines(
          `${b('Arama:')} binlerce şarkı arasından aradığınızı anında bulur. Türkçe harfler ile düz halleri aynı sayılır (ı ve i, ş ve s, ğ ve g gibi).`,
          `${b('Filtreleme:')} ek bilgileri seçtiğiniz Ton, Ritim, Tempo ve Grup değerlerine uyan söz ve şarkıları gösterir.`,
        )),
        S('Nasıl Kullanılır?', lines(
          `${b('Arama:')} 3 tuşuna basıp şarkı adını yazın. ENTER sonuçlara geçer; ESC veya 3 aramayı kapatır ve en son seçtiğiniz dosya seçili kalır.`,
          `${b('Filtreleme:')} 4 tuşu Ton, Ritim, Tempo ve Grup kriterleriyle filtre panelini açar. Tab Ton → Ritim → Tempo → Grup yönünde, Shift+Tab geriye Grup → Tempo → Ritim → Ton yönünde ilerler. ${b('Alt+F')} kısayolu ya da ${b('FİLTRELE')} düğmesi filtreyi uygular; ESC veya 4 filtrelemeyi bitirir ve en son seçtiğiniz dosya seçili kalır.`,
        )),
        T('ESC aramadan anında çıkar ve sizi ana listeye döndürür.'),
      ],
    },
    'play-modes': {
      title: 'Crossfade & Potbori',
      sections: [
        S('Açıklama', `${b('Crossfade:')} performans sırasında şarkılar arasında kesintisiz, yumuşak geçiş.`),
        S('Nasıl Kullanılır?', lines(
          `${b('Liste modu (P):')} seçilen klasördeki şarkıları sırayla çalar; her şarkı bir sonrakine yumuşakça geçer (ayarlardaki otomatik çalma geçişi açıkken; varsayılan olarak açıktır).`,
          `${b('Potbori modu (Alt+P):')} klasördeki şarkıları aynı şekilde, durmadan art arda çalar; liste çalan şarkıyı seçip gösterir.`,
        )),
        T('Elle geçiş ayarı açıkken, bir şarkı çalarken başka bir şarkıyı başlatmak çalan şarkıdan yenisine yumuşak geçiş yapar.'),
      ],
    },
    transpose: {
      title: 'Transpoze (Perde Değişimi)',
      sections: [
        S('Açıklama', 'Ses dosyasının perdesini, şarkının hızını değiştirmeden, anında en çok 6 yarım ses yukarı veya aşağı değiştirir.'),
        S('Nasıl Kullanılır?', lines(
          `${b('Klavye:')} Alt ile + perdeyi yükseltir, Alt ile - alçaltır.`,
          `${b('Fare:')} çalma çubuğundaki transpoze kontrolünün + ve − düğmelerini kullanın.`,
        )),
        T('Solistin tonu uymadığında şarkıyı durdurmanıza gerek yok: performans sırasında Alt tuşunu basılı tutup tonu saniyeler içinde soliste getirin.'),
        S('Kaydetme', 'Transpoze edilmiş sesin seviyesi (EQ panelindeki transpoze ses yüksekliği) panelin "KAYDET" düğmesiyle şarkı için saklanır ve şarkı her açıldığında geri gelir. Transpozenin kendisi ise her şarkı yüklendiğinde 0\'dan başlar.'),
      ],
    },
    speed: {
      title: 'Çalma Hızını Değiştirme (BPM)',
      sections: [
        S('Açıklama', 'Şarkının temposunu perdesini değiştirmeden değiştirir.'),
        S('Nasıl Kullanılır?', lines(
          keys(
            ['H:', 'Hızlandır'],
            ['Y:', 'Yavaşlat'],
            ['HY (Aynı Anda):', 'Normal hıza dön (1,0x)'],
          ),
          'Her basış hızı 0,05 değiştirir; hız 0,5x ile 2,0x arasında kalır.',
        )),
      ],
    },
    eq: {
      title: '3-Bant EQ (Tonlama)',
      sections: [
        S('Açıklama', 'Her şarkı için ayrı bas, orta ve tiz ayarı.'),
        S('Nasıl Kullanılır?', `${b('E')} tuşu EQ panelini açar; sürgüleri tonu ayarlar.`),
        S('Kaydetme', 'EQ ayarları her şarkı için ayrı saklanır. Bir kez kaydettiğinizde şarkı her açılışta aynı tınlar.'),
      ],
    },
    sampler: {
      title: 'Ek Sesler',
      sections: [
        S('Açıklama', 'MP3, WAV, M4A, FLAC, OGG ve AAC biçiminde en çok beş ek ses dosyası (alkış, ıslık, bağırış, kahkaha ve benzerleri) performansınızı zenginleştirir. Bir ek ses kutusunun BPM düğmesi, sesin ses yüksekliğini, çalma hızını ve transpozesini ayarladığınız BPM ayar ekranını açar.'),
        S('Nasıl Kullanılır?', `${b('S')} tuşu paneli açar. Panel açıkken sayısal tuş takımının 5, 6, 7, 8 ve 9 tuşları 5 ile 9 numaralı kutuların seslerini anında çalar.`),
        T('Sesleri klasör olarak (bir set halinde) ya da her kutunun içindeki (+) düğmesiyle tek tek yükleyin.'),
      ],
    },
    'extra-info': {
      title: 'Ek Bilgiler',
      sections: [
        S('Açıklama', 'Her söz dosyası veya şarkı için hatırlatıcı bilgiler: Ton (şarkının söylendiği nota), Ritim, Tempo ve Grup. Sağ panelde şarkı adının yanında gösterilir.'),
      ],
    },
    link: {
      title: 'Şarkı-Söz Bağlama & Otomatik Eşleştirme',
      menuTitle: 'Şarkı-Söz Bağlama ve Eşleştirme',
      sections: [
        S('ÖNEMLİ NOT', note('Bir metin dosyası bir klasördeki ses dosyasına bağlandığında, diğer klasörlerinizdeki aynı adlı şarkıya da bağlanır.')),
        S('Açıklama', 'Bir ses dosyasını (MP3, WAV, FLAC, M4A, AAC, OGG) bir söz metin dosyasıyla bağlar.'),
        S('Nasıl Kullanılır?', `Şarkıyı listede seçin, ${b('T')} tuşuna basın ve bilgisayarınızda o şarkının söz dosyasını seçin. Bundan sonra şarkı her açıldığında sözleri kendiliğinden görünür.`),
        T('Ayarlardaki "EŞLEŞTİR" düğmesi aynı adlı tüm şarkıları ve sözleri tek tıkla bağlar.'),
      ],
    },
    editor: {
      title: 'Metin Editörü',
      sections: [
        S('Açıklama', 'Sözlerde hızlı düzeltmeler ve akorların renklendirilmesi.'),
        S('Nasıl Kullanılır?', `${b('Alt+T')} kısayolu yerleşik editörü açar; düzenlemeden sonra KAYDET metni saklar.`),
      ],
    },
    chords: {
      title: 'Akor Tanıma ve Renklendirme',
      sections: [
        S('AÇIKLAMA', 'Söz dosyalarınızda alışılmış akor adlarıyla (majör, minör, 5\'li, 7\'li, sus, slash akorlar ve benzerleri) yazılan akorlar program tarafından tanınır ve renkli gösterilir. Rengi ayarların Sözler (Sağ Panel) bölümündeki akor rengi seçeneğiyle belirleyin.'),
      ],
    },
    gain: {
      title: 'Ses Kalibrasyonu (Gain)',
      sections: [
        S('Açıklama', 'Farklı kaynaklardan gelen ses dosyalarını (MP3, WAV, FLAC, M4A, AAC, OGG) ölçerek ve seçtiğiniz dB seviyesine ayarlayarak tek bir ses yüksekliğine getirir.'),
        S('Nasıl Kullanılır?', gainModes('Klasörü seçin ve paneli V tuşuyla açın.')),
      ],
    },
    backup: {
      title: 'Yedekleme ve Geri Yükleme',
      sections: [
        S('AÇIKLAMA', 'Tüm kişisel ayarlarınız istediğiniz yere (bilgisayarınıza, bir USB diske vb.) tek bir *.lrv dosyası olarak yedeklenir.'),
        S('NASIL YAPILIR', lines(
          `${b('Yedekleme:')} yedek dosyasını ayarların Yedekleme bölümündeki "YEDEK AL" düğmesiyle oluşturun.`,
          `${b('Yedeği geri yükleme:')} aynı bölümün "YEDEK YÜKLE" düğmesiyle geri getirin.`,
        )),
        S('NELER YEDEKLENİR', bullets(
          'Sözlerin ve şarkıların ana klasör yolları',
          'Ses kalibrasyonu ayarları',
          'Her söz dosyası veya şarkı için kaydedilen ek sesler',
          'Her şarkı için kaydedilen ton ayarları (3 bant EQ)',
          'Her şarkı için kaydedilen çalma hızı (BPM)',
          'Her şarkı için kaydedilen transpoze ses kazancı',
        )),
        S('ÖNEMLİ NOT', lines(
          'Kaydedilen tüm ayarlar saklanır ve her açılışta geri gelir.',
          'Programı tamamen kurduktan sonra bir yedek alın.',
        )),
      ],
    },
    settings: {
      title: 'Ayarlar',
      sections: [
        S('GENEL', lines(
          'Programın davranışı.',
          bullets(
            `${b('Referans ton (klavye):')} enstrümanınızı çaldığınız tonu seçin; ek bilgi panelinde seçilen şarkı tonu, transpozesiyle birlikte şarkı adının yanında görünür. Klavye tonu MI ve şarkı tonu SOL ise "SOL +3 / -9" görünür.`,
            `${b('Geri sayım sayacı:')} çalan şarkının kalan süresini geriye sayarak sağ panelin sağ üstünde gösterir.`,
            `${b('Otomatik çalma geçişi:')} otomatik çalmada biten şarkı aniden durmak yerine bir sonrakine yumuşakça geçer.`,
            `${b('Şarkı çalma geçişi (elle geçiş):')} bir şarkı çalarken başka bir şarkıyı başlatmak birinden diğerine yumuşak geçiş yapar.`,
            `${b('Verileri sıfırla:')} kütüphane yollarını, ses kalibrasyonu verilerini, hızları, EQ ayarlarını ve ek ses atamalarını silerek programı ilk açılış durumuna döndürür.`,
          ),
        )),
        S('LİSTE MENÜSÜ (SOL PANEL)', lines(
          'Şarkı listesinin görünümü.',
          bullets(
            `${b('Liste görünüm modu:')} standart veya akıllı.`,
            `${b('Sol panel genişliği:')} piksel olarak.`,
            `${b('Yazı boyutu ve satır yüksekliği:')} listenin.`,
            `${b('Simge boyutu:')} liste simgelerinin.`,
            `${b('Renkler:')} liste yazısının, vurgunun (etkin satır), söz simgesinin ve altyapı simgesinin; paletten veya HEX kodu olarak.`,
          ),
        )),
        S('SÖZLER (SAĞ PANEL)', lines(
          'Sözlerin görünümü.',
          bullets(
            `${b('Yazı boyutu ve yazı rengi:')} sözlerin.`,
            `${b('Akor rengi ve kalın akorlar:')} akorların nasıl öne çıkacağı.`,
            `${b('Toplu kırpma:')} tüm söz dosyalarının (.txt) başındaki ve sonundaki boş satırları tek tıkla siler.`,
            `${b('Büyük/küçük harf dönüşümü:')} tüm kütüphaneyi ya da metin editöründen tek bir şarkıyı büyük harfe veya normal cümle düzenine çevirir; akorları ve köşeli parantez içindeki metni korur.`,
          ),
        )),
        S('PROMPTER (OTOMATİK KAYDIRMA)', lines(
          'Sözlerin otomatik kaydırılması.',
          bullets(
            `${b('Onay kutusu:')} otomatik kaydırmayı açar veya kapatır.`,
            `${b('Kaydırma hızı:')} 1 ile 10 arasındaki varsayılan hız.`,
            `${b('Canlı ipucu:')} A kaydırmayı başlatıp durdurur, Alt+A en başa getirir, A + (+) ve A + (-) kaydırma sürerken hızı değiştirir.`,
          ),
        )),
        S('ŞARKI SÖZ EŞLEŞTİRME', lines(
          'Şarkıların sözleriyle bağlanması.',
          bullets(
            `${b('Otomatik bağlama (Eşleştir düğmesi):')} şarkı klasöründeki ses dosyalarını söz klasöründeki metin dosyalarıyla dosya adına göre karşılaştırır ve eşleşenleri tek tıkla bağlar; böylece seçilen şarkı sözlerini hemen açar.`,
          ),
        )),
        S('YEDEKLEME VE GERİ YÜKLEME', lines(
          'Ayarlarınızı güvende tutmak.',
          bullets(
            `${b('Yedekle:')} tüm klasör yollarını, her şarkının transpoze ses yüksekliğini, EQ ayarlarını, çalma hızlarını (BPM) ve ek ses atamalarını bilgisayarınızda tek bir .lrv dosyası olarak kaydeder.`,
            `${b('Geri yükle:')} hepsini böyle bir dosyadan geri getirir.`,
          ),
        )),
      ],
    },
  },
  tablet: {
    'screen-icons': {
      title: 'Ekran İkonları ve İşlevleri',
      sections: [
        C(screenIconLines('tr', [
          ['Sol Panel:', 'Şarkı listesini (sol paneli) açar veya kapatır.'],
          ['Çalan Şarkıyı Bul:', 'Çalan şarkıyı listedeki klasöründe seçip vurgular (bir şarkı yüklüyken görünür).'],
          ['Sayfa Kaydırma:', 'Sözlerin otomatik kaydırılmasını başlatır veya durdurur (prompter ayarlarda açıkken görünür).'],
          ['Otomatik Çalma:', 'Seçilen klasördeki şarkıları art arda çalar; durdurmak için yeniden dokunun.'],
          ['Ek Sesler:', 'Alkış, ıslık gibi ek seslerin panelini açar.'],
          ['Bilgi Paneli:', 'Şarkıya Ton, Ritim ve Tempo gibi bilgiler ekler.'],
          ['EQ:', '3 bant ekolayzır ve hız panelini açar (şarkılar modu).'],
          ['Ses Kalibrasyonu:', 'Şarkıların ses seviyelerini (gain) ayarlar (şarkılar modu).'],
          ['Arama:', 'Şarkılar veya sözler için arama çubuğunu açar.'],
          ['Filtre:', 'Şarkıları Ton ve Ritim gibi kriterlere göre filtreler.'],
          ['Söz Bağla:', 'Seçili şarkıya elle bir söz dosyası bağlar (şarkılar modu).'],
          ['Metin Editörü:', 'Sözleri yerleşik editörde düzenler; değişiklikler doğrudan söz metin dosyalarına yazılır.'],
          ['Ayarlar:', 'Görünüm ve sistem ayarları.'],
          ['Yardım:', 'Bu yardım kitabını açar.'],
          ['Dil:', 'Arayüz dilini değiştirir.'],
        ])),
      ],
    },
    'external-keyboard': {
      title: 'Harici Klavye Kısayolları',
      sections: [
        S('Bilgi', 'Tablete Bluetooth veya USB klavye bağlandığında masaüstü düzeninin kısayolları (Space, P, Alt+P, T vb.) aynı şekilde çalışır.'),
        S('Sol Menüyü Aç / Kapat', keys(['M veya m Kısayolu:', 'Sol paneli gizler ve gösterir.'])),
        S('Otomatik Sayfa Kaydırma', prompterKeys),
        S('Filtreleme', filterKeys),
        S('Gezinme', lines(
          keys(
            ['1:', 'Sözler Modu'],
            ['2:', 'Şarkılar Modu'],
            ['3:', 'Arama Kutusuna Odaklan'],
            ['4:', 'Arama Filtrelerini Aç'],
            ['5:', '5 numaralı kutudaki ek sesi çal/durdur'],
            ['6:', '6 numaralı kutudaki ek sesi çal/durdur'],
            ['7:', '7 numaralı kutudaki ek sesi çal/durdur'],
            ['8:', '8 numaralı kutudaki ek sesi çal/durdur'],
            ['9:', '9 numaralı kutudaki ek sesi çal/durdur'],
            ['ENTER:', ''],
          ),
          numbered('Sözleri ok tuşlarıyla okumak için Sağ Panele geç.', 'Sol Panele geri dön.', 'Kriterleri yazdıktan sonra arama sonuçlarını listele.'),
          keys(
            ['ESC:', 'Açık panelleri (arama, filtreleme, EQ, ek bilgiler, ek sesler vb.) kapatır.'],
            ['Ok Tuşları:', 'Sol panelde klasör ve dosyalar arasında gezinir; ENTER sonrası sağ panelde sözleri okutur.'],
            ['Sağ Ok:', 'Klasöre gir.'],
            ['Sol Ok:', 'Klasörden çık.'],
            ['Space:', 'Çal/Durdur/Devam Et'],
            ['R:', 'Şarkıyı Baştan Çal'],
            ['F:', 'Çalan Şarkıyı Listede Bul'],
            ['Alt+(+/-):', 'Transpoze'],
            ['H/Y/HY:', 'Hız Kontrolleri'],
            ['(+)/(-):', 'Genel Ses'],
            ['Alt+Yukarı/Aşağı Ok:', 'Söz sayfasını yukarı/aşağı kaydır'],
            ['AltGr+Yukarı/Aşağı Ok:', 'Söz sayfasını yukarı/aşağı kaydır'],
          ),
        )),
      ],
    },
    differences: {
      start: {
        0: S('İlk Kurulum', `İlk kullanımda sol paneldeki klasör simgesine ${folderIcon()} dokunarak söz klasörünüzü (sözler modunda) ve şarkı klasörünüzü (şarkılar modunda) tanımlayın, ardından klasör seçicide seçin. Bunu yalnızca bir kez yaparsınız: lyrovane iki yolu da hatırlar ve her açılışta yükler.`),
      },
      transpose: {
        0: S('Açıklama', 'Ses dosyasının perdesini, şarkının hızını değiştirmeden, anında en çok 12 yarım ses yukarı veya aşağı değiştirir.'),
        1: S('Nasıl Kullanılır?', lines(
          `${b('Çalma Çubuğu:')} (+) ve (−) düğmelerine dokunun.`,
          `${b('Ekran:')} sağ paneldeki transpoze bölümünün + ve − düğmelerini kullanın.`,
          'Düğmeler bir şarkı yüklü olduğu sürece çalışır.',
        )),
      },
      eq: {
        1: S('Nasıl Kullanılır?', `EQ simgesi ${b(icon('bi-sliders2-vertical'))} EQ panelini açar (şarkılar modu); sürgüleri tonu ayarlar.`),
      },
      sampler: {
        1: S('Nasıl Kullanılır?', `Ek sesler simgesi ${b(icon('bi-music-note-beamed'))} paneli açar. Bağlı bir klavyede 5, 6, 7, 8 ve 9 rakam tuşları 5 ile 9 numaralı kutuların seslerini çalar.`),
      },
      link: {
        2: S('Nasıl Kullanılır?', `Şarkıyı seçin, söz bağlama simgesine ${b(icon('bi-fonts'))} dokunun ve dosya seçicide o şarkının söz dosyasını seçin. Bundan sonra şarkı her açıldığında sözleri kendiliğinden görünür.`),
      },
      editor: {
        1: S('Nasıl Kullanılır?', `Editör simgesi ${b(icon('bi-pencil-square'))} yerleşik editörü açar; düzenlemeden sonra KAYDET metni saklar.`),
      },
      gain: {
        1: S('Nasıl Kullanılır?', gainModes(`Klasörü seçin ve paneli ses kalibrasyonu simgesiyle ${b(icon('bi-megaphone'))} açın.`)),
      },
    },
  },
};
