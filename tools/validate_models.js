// Checks every .glb under the folders given with the Khronos glTF validator and prints
// its findings; exits 1 when any file has an error. Run by scripts/check-models.
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

async function main(dirs) {
  let failed = false, checked = 0;
  for (const dir of dirs) {
    for (const name of fs.readdirSync(dir).filter(n => n.endsWith('.glb')).sort()) {
      const file = path.join(dir, name);
      const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {maxIssues: 50});
      const i = report.issues;
      checked++;
      console.log(`${file}: ${i.numErrors} errors, ${i.numWarnings} warnings, ${i.numInfos} infos`);
      for (const m of i.messages.filter(m => m.severity <= 1)) console.log(`  ${m.code} ${m.pointer || ''}: ${m.message}`);
      if (i.numErrors > 0) failed = true;
    }
  }
  if (checked === 0) { console.log('no .glb files found'); failed = true; }
  process.exit(failed ? 1 : 0);
}
main(process.argv.slice(2)).catch(e => { console.error(e); process.exit(1); });
