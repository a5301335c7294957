#include "tools/DemoSongs.h"

namespace {

const QString PublicDomain = QStringLiteral("Public Domain");
const QString FreeToUse = QStringLiteral("Free to use and project: no licence needed");

Song song(const char* name, const char* label, const char* author, const char* verses,
          const char* background) {
    return Song{QString::fromUtf8(name),
                QString::fromUtf8(label),
                QString::fromUtf8(author),
                FreeToUse,
                PublicDomain,
                QString::fromUtf8(verses).trimmed(),
                QString::fromUtf8(background)};
}

} // namespace

const std::vector<Song>& DemoSongs() {
    static const std::vector<Song> songs = {
        song("Amazing Grace", "Hymn, 1779", "John Newton", R"(
Verse 1
Amazing grace! How sweet the sound
That saved a wretch like me!
I once was lost, but now am found,
Was blind, but now I see.
Verse 2
'Twas grace that taught my heart to fear,
And grace my fears relieved;
How precious did that grace appear
The hour I first believed!
Verse 3
Through many dangers, toils and snares,
I have already come;
'Tis grace hath brought me safe thus far,
And grace will lead me home.
Verse 4
The Lord has promised good to me,
His word my hope secures;
He will my shield and portion be,
As long as life endures.
)",
             "SYSIMAGEImage5"),
        song("Abide with Me", "Hymn, 1847", "Henry Francis Lyte", R"(
Verse 1
Abide with me; fast falls the eventide;
The darkness deepens; Lord, with me abide;
When other helpers fail and comforts flee,
Help of the helpless, O abide with me.
Verse 2
Swift to its close ebbs out life's little day;
Earth's joys grow dim; its glories pass away;
Change and decay in all around I see;
O Thou who changest not, abide with me.
Verse 3
I need Thy presence every passing hour;
What but Thy grace can foil the tempter's power?
Who, like Thyself, my guide and stay can be?
Through cloud and sunshine, Lord, abide with me.
Ending
Hold Thou Thy cross before my closing eyes;
Shine through the gloom and point me to the skies;
Heaven's morning breaks, and earth's vain shadows flee;
In life, in death, O Lord, abide with me.
)",
             "SYSIMAGEImage7"),
        song("Blessed Assurance", "Hymn, 1873", "Fanny Crosby", R"(
Verse 1
Blessed assurance, Jesus is mine!
O what a foretaste of glory divine!
Heir of salvation, purchase of God,
Born of His Spirit, washed in His blood.
Chorus
This is my story, this is my song,
Praising my Saviour all the day long;
This is my story, this is my song,
Praising my Saviour all the day long.
Verse 2
Perfect submission, perfect delight,
Visions of rapture now burst on my sight;
Angels descending bring from above
Echoes of mercy, whispers of love.
Verse 3
Perfect submission, all is at rest;
I in my Saviour am happy and blest,
Watching and waiting, looking above,
Filled with His goodness, lost in His love.
)",
             "SYSIMAGEImage8"),
        song("Holy, Holy, Holy", "Hymn, 1826", "Reginald Heber", R"(
Verse 1
Holy, holy, holy! Lord God Almighty!
Early in the morning our song shall rise to Thee;
Holy, holy, holy, merciful and mighty!
God in three Persons, blessed Trinity!
Verse 2
Holy, holy, holy! All the saints adore Thee,
Casting down their golden crowns around the glassy sea;
Cherubim and seraphim falling down before Thee,
Which wert, and art, and evermore shalt be.
Verse 3
Holy, holy, holy! Though the darkness hide Thee,
Though the eye of sinful man Thy glory may not see,
Only Thou art holy; there is none beside Thee,
Perfect in power, in love and purity.
Ending
Holy, holy, holy! Lord God Almighty!
All Thy works shall praise Thy name in earth and sky and sea;
Holy, holy, holy, merciful and mighty!
God in three Persons, blessed Trinity!
)",
             "SYSIMAGEImage4"),
        song("It Is Well with My Soul", "Hymn, 1873", "Horatio Spafford", R"(
Verse 1
When peace like a river attendeth my way,
When sorrows like sea billows roll;
Whatever my lot, Thou hast taught me to say,
It is well, it is well with my soul.
Chorus
It is well with my soul,
It is well, it is well with my soul.
Verse 2
Though Satan should buffet, though trials should come,
Let this blest assurance control,
That Christ has regarded my helpless estate,
And hath shed His own blood for my soul.
Verse 3
My sin, oh, the bliss of this glorious thought!
My sin, not in part but the whole,
Is nailed to the cross, and I bear it no more,
Praise the Lord, praise the Lord, O my soul!
Verse 4
And Lord, haste the day when my faith shall be sight,
The clouds be rolled back as a scroll;
The trump shall resound, and the Lord shall descend,
Even so, it is well with my soul.
)",
             "SYSIMAGEImage9"),
        song("Rock of Ages", "Hymn, 1763", "Augustus Toplady", R"(
Verse 1
Rock of Ages, cleft for me,
Let me hide myself in Thee;
Let the water and the blood,
From Thy wounded side which flowed,
Be of sin the double cure,
Save from wrath and make me pure.
Verse 2
Not the labours of my hands
Can fulfil Thy law's demands;
Could my zeal no respite know,
Could my tears for ever flow,
All for sin could not atone;
Thou must save, and Thou alone.
Verse 3
Nothing in my hand I bring,
Simply to the cross I cling;
Naked, come to Thee for dress;
Helpless, look to Thee for grace;
Foul, I to the fountain fly;
Wash me, Saviour, or I die.
)",
             "SYSIMAGEImage3"),
        song("Be Thou My Vision", "Irish hymn, translated 1905 and 1912",
             "Irish traditional; tr. Mary Byrne; versified Eleanor Hull", R"(
Verse 1
Be Thou my Vision, O Lord of my heart;
Naught be all else to me, save that Thou art.
Thou my best Thought, by day or by night,
Waking or sleeping, Thy presence my light.
Verse 2
Be Thou my Wisdom, and Thou my true Word;
I ever with Thee and Thou with me, Lord;
Thou my great Father, I Thy true son;
Thou in me dwelling, and I with Thee one.
Verse 3
Riches I heed not, nor man's empty praise,
Thou mine inheritance, now and always:
Thou and Thou only, first in my heart,
High King of Heaven, my Treasure Thou art.
Ending
High King of Heaven, my victory won,
May I reach Heaven's joys, O bright Heaven's Sun!
Heart of my own heart, whatever befall,
Still be my Vision, O Ruler of all.
)",
             "SYSIMAGEImage6"),
        song("What a Friend We Have in Jesus", "Hymn, 1855", "Joseph M. Scriven", R"(
Verse 1
What a friend we have in Jesus,
All our sins and griefs to bear!
What a privilege to carry
Everything to God in prayer!
O what peace we often forfeit,
O what needless pain we bear,
All because we do not carry
Everything to God in prayer!
Verse 2
Have we trials and temptations?
Is there trouble anywhere?
We should never be discouraged;
Take it to the Lord in prayer.
Can we find a friend so faithful
Who will all our sorrows share?
Jesus knows our every weakness;
Take it to the Lord in prayer.
)",
             ""),
        song("Come, Thou Fount of Every Blessing", "Hymn, 1758", "Robert Robinson", R"(
Verse 1
Come, Thou Fount of every blessing,
Tune my heart to sing Thy grace;
Streams of mercy, never ceasing,
Call for songs of loudest praise.
Teach me some melodious sonnet,
Sung by flaming tongues above;
Praise the mount! I'm fixed upon it,
Mount of Thy redeeming love.
Verse 2
Here I raise my Ebenezer;
Hither by Thy help I'm come;
And I hope, by Thy good pleasure,
Safely to arrive at home.
Jesus sought me when a stranger,
Wandering from the fold of God;
He, to rescue me from danger,
Interposed His precious blood.
Bridge
O to grace how great a debtor
Daily I'm constrained to be!
Let Thy goodness, like a fetter,
Bind my wandering heart to Thee.
Prone to wander, Lord, I feel it,
Prone to leave the God I love;
Here's my heart, O take and seal it,
Seal it for Thy courts above.
)",
             "SYSIMAGEImage4"),
        song("All Creatures of Our God and King", "Hymn, translated 1919",
             "Francis of Assisi; tr. William H. Draper", R"(
Verse 1
All creatures of our God and King,
Lift up your voice and with us sing,
Alleluia! Alleluia!
Thou burning sun with golden beam,
Thou silver moon with softer gleam!
Chorus
O praise Him! O praise Him!
Alleluia! Alleluia! Alleluia!
Verse 2
Thou rushing wind that art so strong,
Ye clouds that sail in heaven along,
O praise Him! Alleluia!
Thou rising morn, in praise rejoice,
Ye lights of evening, find a voice!
Verse 3
Thou flowing water, pure and clear,
Make music for thy Lord to hear,
Alleluia! Alleluia!
Thou fire so masterful and bright,
That givest man both warmth and light!
)",
             "SYSIMAGEImage9"),
    };
    return songs;
}
